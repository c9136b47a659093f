/*
 * Runs the loop that fetches the device's record and hands it to the listener's `Apply`. `Start`
 * renews the cancellation token and launches a detached loop, and that token, not the state, is
 * what ends the loop. Failed fetches and exceptions meet in `CountFailure`, which leads to
 * `GiveUp` once enough of them come in a row. Time spent offline neither counts as failure nor
 * resets the count.
 */
#include "Platform/Device/DevicePoller.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

DevicePoller::DevicePoller(std::shared_ptr<IAuthService> authService, std::shared_ptr<INetworkChecker> networkChecker,
                           Listener listener)
    : _authService(std::move(authService)), _networkChecker(std::move(networkChecker)), _listener(std::move(listener))
{
}

// Can be called in any state. After a give-up it also clears `HasGivenUp`, because the state goes
// back to `Polling`.
void DevicePoller::Start(const std::function<void()>& beforeFirstPoll)
{
    Stop();
    const CancellationToken ct = _pollingCts.Renew();
    _state = State::Polling;
    _consecutiveFailures = 0;
    // Runs to its end before the loop exists, so whatever it announces comes ahead of the first
    // `Apply`.
    beforeFirstPoll();
    PollingLoop(ct).Forget();
}

void DevicePoller::Stop()
{
    // Leaves `GaveUp` as it is: a stop after giving up must not turn the state into `Idle`, or
    // `HasGivenUp` would forget it.
    if (!IsPolling())
        return;
    Log::Info(Logs::DeviceService, "Stopping polling");
    _state = State::Idle;
    _pollingCts.Cancel();
}

// A loop whose token has fired touches no state any more: that may belong to its successor by now.
Task<void> DevicePoller::PollingLoop(CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "Polling loop started");
    for (bool isFirst = true; !ct.IsCancellationRequested(); isFirst = false) {
        try {
            // The first poll goes out at once. The wait stands before the later ones and inside
            // the `try`, so a cancelled wait ends up in the handler below.
            if (!isFirst)
                co_await Delay(PollingInterval, ct);
            co_await PollOnce(ct);
        } catch (const std::exception& error) {
            // An exception that arrives after the token has fired belongs to a stopped loop and
            // must not raise the count of a newer one.
            if (ct.IsCancellationRequested())
                Log::Info(Logs::DeviceService, "Polling cancelled");
            else
                CountFailure(error.what(), &error);
        }
    }
    Log::Info(Logs::DeviceService, "Polling loop stopped");
}

Task<void> DevicePoller::PollOnce(CancellationToken ct)
{
    if (!_networkChecker->IsConnected()) {
        Log::Debug(Logs::Plain, "Offline, skipping device poll");
        co_return;
    }
    if (_authService->IsRegisteringDevice()) {
        Log::Debug(Logs::Plain, "Device registration in progress, skipping device poll");
        co_return;
    }

    // Comes before the fetch, so the record loaded next is asked for after the pending
    // registrations were dealt with.
    co_await _authService->ResolvePendingRegistrationsAsync(ct);
    const Result<DeviceData> device = co_await _authService->LoadCurrentDeviceAsync(ct);
    // Polling may have been stopped or restarted during the two awaits. Throwing here keeps an
    // outdated answer from being counted or applied.
    ct.ThrowIfCancellationRequested();
    if (!device.IsSuccess) {
        CountFailure(device.Error);
        co_return;
    }
    // Only an unbroken row counts: two failures, one success and two more failures end at 2, below
    // the limit of 3.
    _consecutiveFailures = 0;
    co_await _listener.Apply(device.Value, ct);
}

// `error` is null when the fetch returned a failed result and set when something was thrown. That
// choice runs on into the log lines and the message of `GiveUp`.
void DevicePoller::CountFailure(const std::string& text, const std::exception* error)
{
    if (!_networkChecker->IsConnected()) {
        Log::Debug(Logs::Plain, "Went offline during device fetch, not counting as failure");
        return;
    }
    ++_consecutiveFailures;
    Log::Warning(Logs::DeviceService, "Polling {} ({}/{}): {}", error ? "exception" : "failed", _consecutiveFailures,
                 MaxConsecutiveFailures, text);
    if (_consecutiveFailures >= MaxConsecutiveFailures)
        GiveUp(text, error);
}

void DevicePoller::GiveUp(const std::string& text, const std::exception* error)
{
    const std::string line = fmt::format(
        "Shared-device polling gave up after {} consecutive {} (reason={}, NOT a deregistration) — "
        "lastError='{}' online={} mode={}. Device may still be registered.",
        MaxConsecutiveFailures, error ? "exceptions" : "failures", error ? "polling-exception" : "polling-unreachable",
        text, BoolText(_networkChecker->IsConnected()), _listener.DescribeMode());
    // Asked once and kept, since the call itself records the time and a second one would answer
    // false.
    const bool isReported = ShouldEmitGiveUpEvent();
    Log::Write(isReported ? Log::Level::Error : Log::Level::Warning, Logs::Plain, line);
    if (isReported && error)
        Log::Exception(Logs::Plain, *error);

    // State and token are settled before the listener hears of it, so a handler already sees
    // `HasGivenUp` as true and may call `Start` without having its new loop cancelled here.
    _state = State::GaveUp;
    _pollingCts.Cancel();
    _listener.GaveUp(error ? "Device polling failed: " + text
                           : fmt::format("Device polling failed ({}x), please sign in again", MaxConsecutiveFailures));
}

// Lets one report through per throttle period. After a report at 12:00, a give-up at 12:06 is
// logged as a warning and leaves the stored time alone, so one at 12:10 is an error again.
bool DevicePoller::ShouldEmitGiveUpEvent()
{
    if (_lastGiveUpEvent && Clock::Now() - *_lastGiveUpEvent < GiveUpEventThrottle)
        return false;
    _lastGiveUpEvent = Clock::Now();
    return true;
}

} // namespace ViviruZI::Platform
