/*
 * Feeds the crash reports' tags and context from the platform's services. The device mode is set
 * on construction and then with each registration change, while the other values are polled by a
 * snapshot that schedules its own successor. The polling begins only with the first call of
 * `UpdateContextSnapshot`.
 */
#include "Application/ErrorReporting/SessionContextReporter.h"

#include "Application/ErrorReporting/CrashReportingConfig.h"
#include "Core/Async/MainLoop.h"
#include "Core/Text/Numbers.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IDownloadService.h"
#include "Platform/SessionState.h"

#include <algorithm>

namespace ViviruZI::Application {

using CrashReportingConfig::SetContext;
using CrashReportingConfig::SetGlobalTag;

SessionContextReporter::SessionContextReporter(std::shared_ptr<Platform::PlatformClient> platform)
    : _platform(std::move(platform))
{
    const auto mode = _platform->Device()->CurrentRegistration();
    // The event tells only of later changes, so the present mode is set by hand first.
    SetGlobalTag("device.mode", mode ? EnumName(*mode) : "unknown");
    _registrationChanges = _platform->Device()->RegistrationChanged.Subscribe(
        [](DeviceRegistration, DeviceRegistration newMode, const DeviceData&) {
            SetGlobalTag("device.mode", EnumName(newMode));
        });
}

void SessionContextReporter::UpdateContextSnapshot()
{
    // Scheduled before anything is read, so that an exception further down does not end the chain.
    // There is one member for the pending call, so an extra call replaces it rather than adding a
    // second chain.
    _nextSnapshot = MainLoop::Current().After(15s, [this] { UpdateContextSnapshot(); });

    const auto& session = *_platform->Session();
    const auto& claims = session.Claims();
    // The user's own id goes before the one in the claims. With neither, the tag is removed
    // instead of being sent empty.
    const auto userId = session.User() ? session.User()->Id : claims ? claims->UserId : "";
    SetGlobalTag("user.id", userId.empty() ? std::nullopt : std::optional(userId));
    SetContext("auth.state", !session.IsAuthenticated() ? "none"
                             : session.IsAnonymous()    ? "anonymous"
                                                        : "authenticated");
    SetContext("auth.accessMode", EnumName(session.AccessMode()));
    SetContext("auth.sessionType", claims && claims->SessionType ? EnumName(*claims->SessionType) : "none");
    // Whole minutes, cut towards zero: 90 seconds left give 1, 30 seconds give 0, and a token that
    // expired two minutes ago gives -2.
    SetContext("token.expiresInMin",
               claims ? std::to_string(static_cast<int64_t>((claims->ExpiresAt - DateTime::UtcNow()) / 1min)) : "n/a");

    // Size and activity are taken from one snapshot, so the two entries agree with each other.
    const auto queue = _platform->Downloads()->GetQueueSnapshot();
    const bool isDownloading =
        std::ranges::count(queue, DownloadStatus::Downloading, &Platform::DownloadQueueSnapshot::Status) > 0;
    SetContext("net.online", std::string(BoolText(_platform->Network()->IsConnected())));
    SetContext("device.polling", std::string(BoolText(_platform->Device()->IsPolling())));
    SetContext("download.queue.size", std::to_string(queue.size()));
    SetContext("download.active", std::string(BoolText(isDownloading)));
}

} // namespace ViviruZI::Application
