/*
 * Pause notes which of the two pollings were running and stops those; Resume starts the same ones
 * again, so polling that was off stays off. Resume also reports the return and sends the attempts
 * that were left pending.
 */
#include "Application/Presentation/Routing/AppLifecycle.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IEventService.h"
#include "Platform/Services/IRemoteSessionCoordinator.h"

namespace ViviruZI::Application {

void AppLifecycle::Pause()
{
    _platform->Remote()->NotifyActivityStateAsync(false).Forget();
    // Read before the stopping below, after which the answer would be lost.
    _deviceWasPolling = _platform->Device()->IsPolling();
    _contentWasPolling = _platform->Content()->IsPolling();
    if (_deviceWasPolling)
        _platform->Device()->StopPolling();
    if (_contentWasPolling)
        _platform->Content()->StopPolling();
    Log::Info(Logs::AppPresenter, "App paused — stopped polling (device={}, content={})", BoolText(_deviceWasPolling),
              BoolText(_contentWasPolling));
}

void AppLifecycle::Resume()
{
    Log::Info(Logs::AppPresenter, "App resumed");
    auto& device = *_platform->Device();
    _platform->Remote()->NotifyActivityStateAsync(true).Forget();
    _platform->Remote()->NotifyAppResumed();
    device.NotifyAppResumed();
    // The device may have gone during the pause, and then there is nothing to poll for.
    if (_deviceWasPolling && device.CurrentDevice())
        device.StartPolling(device.CurrentDevice());
    if (_contentWasPolling)
        _platform->Content()->StartPolling();
    _platform->Events()->FlushPendingAttemptsAsync().Forget();
}

} // namespace ViviruZI::Application
