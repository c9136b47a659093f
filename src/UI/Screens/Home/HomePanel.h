#pragma once

#include "UI/Cards/CardData.h"
#include "UI/Cards/CardRows.h"
#include "UI/Components/FadingHeader.h"
#include "UI/Components/TabStrip.h"
#include "UI/Screens/Home/HomeBanners.h"
#include "UI/Screens/ListPanel.h"

#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

namespace ViviruZI::UI {

/// `Test` holds the test versions of scenarios.
enum class HomeTab { Courses, Scenarios, Test };

/// The catalogue: a greeting, at most one banner, the tabs that have content, and the cards of the active tab.
/// The list is empty until the first banner, skeleton or content call.
class HomePanel : public ListPanel {
public:
    struct Actions {
        /// Only for the user's own choice.
        Callback<HomeTab> OnTabChanged;
        /// With the record's id, for scenarios and courses alike.
        TextCallback OnCardClicked;
        Action OnSettings;
        Action OnFilter;
        Action OnDemoClose;
        Action OnLmsClose;
        Action OnSwitchUser;
        Action OnAnonymousSignOut;
        Action OnLearnMore;
    };

    HomePanel(const Template& layout, Actions actions, FormFactor form = CurrentFormFactor());

    /// What is not given stays as it was. The title row takes the name at the next rebuild.
    void Configure(const Picture& logoSmallImage, const std::string& userName);

    /// Only one shows; they are listed by priority.
    void ShowLmsBanner(bool show, std::string lmsName);
    void ShowAnonymousBanner(bool show, std::string groupName);
    void ShowDemoBanner(bool show);
    void ShowGroupBanner(bool show, std::string groupName);

    /// Enters the loading state.
    void ShowSkeletons() { ShowSmartSkeletons(false); }
    /// When courses are expected, switches to their tab and shows their skeletons.
    void ShowSmartSkeletons(bool hasCourses);

    /// What the catalogue holds before filtering, so that a tab whose cards are all filtered out stays.
    void SetContentAvailability(bool anyScenarios, bool anyTestScenarios, bool anyCourses);
    /// Whether a filter is active.
    void SetFilterDotVisible(bool visible);

    /// These two end the loading state. All four leave a tab that has no content for one that has.
    void SetAllContent(std::vector<ScenarioCardData> scenarios, std::vector<ScenarioCardData> testScenarios,
                       std::vector<CourseCardData> courses);
    void ShowScenarioCards(std::vector<ScenarioCardData> scenarios);
    /// A load fills every tab at once through `SetAllContent`; nothing replaces the test cards alone.
    void ShowTestCards(std::vector<ScenarioCardData> testScenarios);
    void ShowCourseCards(std::vector<CourseCardData> courses);

    bool HasScenarios() const { return _anyScenarios || !_scenarios.empty(); }
    bool HasTestScenarios() const { return _anyTestScenarios || !_testScenarios.empty(); }
    bool HasCourses() const { return _anyCourses || !_courses.empty(); }

    HomeTab ActiveTab() const { return _activeTab; }
    /// Each tab returns to where it was scrolled.
    void SetActiveTab(HomeTab tab, bool fireCallback);

    void UpdateCardDownloadState(const std::string& scenarioId, CardDownloadState state, float progress);
    void UpdateCourseCardDownloaded(const std::string& courseId, bool downloaded);
    /// The pictures on the bound cards. The image cache keeps a picture that a card holds by itself; the tests ask
    /// this to see that a recycled card lets go of its former picture.
    std::unordered_set<Picture> CollectInUseTextures() const;

private:
    void WireHeader();
    void WireBottomBar();
    void RegisterHeadRows();
    void RegisterCards();
    std::vector<TabStrip::Tab> Tabs();
    Ref<> MakeTabsRow();

    void ShowBanner(HomeBanner banner, bool show, std::string name);
    void OnBannerButton(HomeBanner banner);
    void OnContentChanged();
    void AutoSelectTab();
    void RebuildItemList();
    void AppendActiveTab(std::vector<VirtualItem>& items) const;
    void UpdateTabs(const Ref<>& strip) const;
    void FadeInBottomBar();
    const std::vector<ScenarioCardData>& ActiveScenarios() const;

    Actions _actions;
    HomeBanners _banners;
    std::optional<FadingHeader> _header;
    std::string _userName;

    std::vector<ScenarioCardData> _scenarios;
    std::vector<ScenarioCardData> _testScenarios;
    std::vector<CourseCardData> _courses;
    bool _anyScenarios = false;
    bool _anyTestScenarios = false;
    bool _anyCourses = false;
    bool _filterDotVisible = false;

    HomeTab _activeTab = HomeTab::Scenarios;
    std::map<HomeTab, float> _tabScrollPositions;
    /// Set while loading.
    std::optional<CardKind> _skeletonKind;
    bool _bottomBarVisible = false;
};

} // namespace ViviruZI::UI
