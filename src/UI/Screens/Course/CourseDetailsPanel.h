#pragma once

#include "UI/Components/FadingHeader.h"
#include "UI/Components/TabStrip.h"
#include "UI/Screens/Course/CourseDetailsData.h"
#include "UI/Screens/ListPanel.h"
#include "UI/Utils/PictureSlot.h"

#include <optional>

namespace ViviruZI::UI {

/// One course: its client and title, its scenarios or its description, and the offer to download all of it. On a
/// headset the title and the download button stay in place above the list.
class CourseDetailsPanel : public ListPanel {
public:
    struct Actions {
        Action OnBack;
        TextCallback OnScenarioClicked;
        Action OnCourseDownload;
        Action OnCourseCancelDownload;
        /// For every click on a tab, also the active one.
        Callback<CourseDetailsTab> OnTabChanged;
    };

    CourseDetailsPanel(const Template& layout, Actions actions, FormFactor form = CurrentFormFactor());

    void SetCourseData(CourseDetailsData data);

    CourseDetailsTab ActiveTab() const { return _activeTab; }
    void SetActiveTab(CourseDetailsTab tab, bool fireCallback);

    /// Without a card, the one that shows fades away.
    void UpdateCourseDownloadCard(std::optional<CourseDownloadCardData> card);
    /// The headset's download button; does nothing elsewhere.
    void SetVRDownloadState(bool isDownloading, const std::string& sizeText, bool notEnoughStorage, bool hideButton);
    void UpdateScenarioDownloadState(const std::string& scenarioId, CardDownloadState state, float progress);

private:
    void WireVRControls();
    std::vector<TabStrip::Tab> Tabs();
    void RegisterHeadRows();
    void RegisterAboutRows();
    void RegisterCards();
    Ref<> MakeClientRow();
    void BindTitle(const Ref<Label>& label) const;

    void OnDownloadButton(bool isDownloading) const;
    void LoadClientLogo();
    void ShowDownloadCard();
    void UpdateTabs(const Ref<>& strip) const;
    float DescriptionHeight() const;
    void RebuildItemList();

    Actions _actions;
    std::optional<FadingHeader> _header;
    std::optional<PictureSlot> _clientLogo;
    /// Styled and as wide as the description, to measure texts without laying them out.
    Ref<Label> _measureLabel;

    /// Shared with picture loads, which store what they get in it.
    std::shared_ptr<CourseDetailsData> _course;
    CourseDetailsTab _activeTab = CourseDetailsTab::Scenarios;
    /// Outlasts the course's own card for as long as `_cardHide` is pending.
    std::optional<CourseDownloadCardData> _shownCard;
    ScheduledItem _cardHide;
    bool _isCourseDownloading = false;
};

} // namespace ViviruZI::UI
