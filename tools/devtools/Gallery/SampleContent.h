#pragma once

#include "UI/Popups/FilterPopup.h"
#include "UI/Popups/VideoQualityPopup.h"
#include "UI/Screens/Course/CourseDetailsData.h"
#include "UI/Screens/Scenario/ScenarioDetailsData.h"
#include "UI/Screens/Settings/SettingsData.h"
#include "UI/Screens/SharedDevice/SharedDeviceGroupPanel.h"

namespace ViviruZI::DevTools {

/// What the previews show. Each flavour but the first strains the layouts in its own way.
class SampleContent {
public:
    enum class Flavour { Standard, LongTitles, Hebrew, Empty };

    explicit SampleContent(Flavour flavour = Flavour::Standard) : _flavour(flavour) {}

    static UI::Picture Logo();
    static UI::Picture SmallLogo();
    /// The one that suits the device.
    static UI::Picture Cover();
    static UI::Picture Thumbnail();
    static UI::Picture ClientLogo();

    /// A title or name: `standard`, or the flavour's replacement.
    std::string Title(std::string standard) const;

    std::vector<UI::ScenarioCardData> Scenarios() const;
    /// With every badge and pill.
    std::vector<UI::ScenarioCardData> TestScenarios() const;
    std::vector<UI::CourseCardData> Courses() const;
    UI::CourseDetailsData Course() const;
    UI::ScenarioDetailsData Scenario() const;
    UI::SettingsPanelData Settings() const;
    UI::GroupPanelData Group() const;
    UI::FilterPopupData Filters() const;
    static UI::VideoQualityPopupData VideoQuality();

private:
    int Count(int standard) const { return _flavour == Flavour::Empty ? 0 : standard; }
    std::string Description(std::string standard) const;

    Flavour _flavour;
};

} // namespace ViviruZI::DevTools
