#pragma once

#include "UI/Components/DownloadProgressIndicator.h"
#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

struct ScenarioCardData {
    /// The scenario's key text; a click passes it back.
    std::string Id;
    std::string Title;
    /// Pictures that are loaded already. Without them, `ImageUrl` and `ClientId` are handed to the panel's loaders.
    Picture Thumbnail;
    Picture ClientLogo;
    std::string ImageUrl;
    std::string ClientId;
    /// Stars out of five; below 1 there is no star row.
    int Rating = 0;
    bool IsTesting = false;
    bool IsRoleplay = false;
    CardDownloadState DownloadState = CardDownloadState::None;
    float DownloadProgress = 0;
};

struct CourseCardData {
    std::string Id;
    std::string Title;
    Picture Thumbnail;
    Picture ClientLogo;
    std::string ImageUrl;
    std::string ClientId;
    int ScenarioCount = 0;
    /// Every scenario of the course is on the device.
    bool ShowDownloadIndicator = false;
};

} // namespace ViviruZI::UI
