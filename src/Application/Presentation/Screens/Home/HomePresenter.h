#pragma once

#include <set>

#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Common/LocalScenarios.h"
#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/Home/HomePanel.h"

namespace ViviruZI::Application {

/// The catalogue of courses and scenarios, kept current while it is shown, under a banner that tells of the session.
class HomePresenter : public ScrollingPanelPresenter<UI::HomePanel> {
public:
    HomePresenter(PresenterDependencies deps, bool isDemoMode, std::optional<UI::HomeTab> initialTab);

    void ForceRefreshPanel() override;

private:
    void OnShow() override;
    void OnHide() override;

    void Reload();
    Task<> LoadContentAsync();
    /// A card is titled in the language that the scenario will be held in, as its details are: the name in that
    /// language is fetched once, for a card that has none yet.
    Task<> FetchCardTitlesAsync(std::shared_ptr<const Platform::ContentSnapshot> catalogue);
    void Fill(const Platform::ContentSnapshot& catalogue);
    void OnDownloadStateChanged(const Platform::DownloadQueueEvent& change);
    void DetectSideloadedChanges();
    /// The badges of the courses that a scan has made whole.
    void RefreshDownloadedCourses();
    void ShowFilterPopup();
    void OnCardClicked(const std::string& id);

    bool _isDemoMode;
    /// The tab and the place in it at which the next content opens.
    std::optional<UI::HomeTab> _savedTab;
    float _savedScrollPosition = 0;
    bool _tabRestored = false;

    Catalogue _catalogue;
    bool _hasRoleplayContent = false;
    /// The cards whose names were asked for in this showing, fetched or not.
    std::set<std::string> _titlesAsked;
    std::optional<LocalScenarios> _local;
};

} // namespace ViviruZI::Application
