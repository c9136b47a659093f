#pragma once

#include "UI/Cards/CardData.h"

#include <optional>
#include <vector>

namespace ViviruZI::UI {

enum class CourseDetailsTab { Scenarios, About };

/// The offer to download a whole course, its progress, or the warning that it does not fit.
struct CourseDownloadCardData {
    std::string Description;
    std::string ButtonLabel;
    /// The button cancels instead of starting.
    bool IsDownloading = false;
    /// A notice without a button.
    bool IsNotification = false;
};

struct CourseDetailsData {
    std::string Id;
    std::string Title;
    std::string ClientName;
    std::string ClientId;
    /// Without it, the logo is loaded by `ClientId`.
    Picture ClientLogo;
    std::string AboutSubtitle;
    std::string AboutDescription;
    std::vector<ScenarioCardData> Scenarios;
    std::optional<CourseDownloadCardData> CourseDownloadCard;
};

} // namespace ViviruZI::UI
