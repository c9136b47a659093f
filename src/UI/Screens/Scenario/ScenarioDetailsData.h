#pragma once

#include "UI/ViewTypes.h"

#include <optional>
#include <vector>

namespace ViviruZI::UI {

/// What the main button of the scenario details offers or shows.
enum class DownloadState {
    NotDownloaded,
    Queued,
    Downloading,
    Downloaded,
    UpdateAvailable,
    /// The local copy is in an older layout.
    MigrationAvailable,
    Migrating,
};

struct ScenarioDetailsData {
    std::string Id;
    std::string Title;
    std::string Description;
    Picture Thumbnail;
    std::string ClientName;
    Picture ClientLogo;
    /// The best result in stars; below 1 there is no star row.
    int Rating = 0;
    std::vector<std::string> Tags;
    bool IsRoleplay = false;
    std::string RoleplayDuration;
    std::optional<std::string> DownloadSize;
    std::string NotificationText;
    bool ShowPlayOnAnotherDevice = false;
    bool ShowDeleteDownload = false;
};

namespace RoleplayStrings {

/// "Up to 5 minutes".
std::string Duration(int minutes);

} // namespace RoleplayStrings

} // namespace ViviruZI::UI
