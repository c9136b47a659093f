#pragma once

#include "Core/Time/Clock.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Services/IAuthService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// Fetches the device's record every few seconds, and gives up after several failures in a row.
class DevicePoller : public std::enable_shared_from_this<DevicePoller> {
public:
    static constexpr auto PollingInterval = 5s;
    static constexpr int MaxConsecutiveFailures = 3;
    static constexpr auto GiveUpEventThrottle = 10min;

    /// None of these is called once polling has been stopped.
    struct Listener {
        std::function<Task<void>(DeviceData, CancellationToken)> Apply;
        std::function<void(const std::string& message)> GaveUp;
        std::function<std::string()> DescribeMode;
    };

    DevicePoller(std::shared_ptr<IAuthService> authService, std::shared_ptr<INetworkChecker> networkChecker,
                 Listener listener);

    bool IsPolling() const { return _state == State::Polling; }
    /// Stays true until the next `Start`.
    bool HasGivenUp() const { return _state == State::GaveUp; }

    /// Replaces a running loop. `beforeFirstPoll` runs when polling already counts as started.
    void Start(const std::function<void()>& beforeFirstPoll);
    void Stop();

private:
    enum class State { Idle, Polling, GaveUp };

    Task<void> PollingLoop(CancellationToken ct);
    Task<void> PollOnce(CancellationToken ct);
    void CountFailure(const std::string& text, const std::exception* error = nullptr);
    void GiveUp(const std::string& text, const std::exception* error);
    bool ShouldEmitGiveUpEvent();

    std::shared_ptr<IAuthService> _authService;
    std::shared_ptr<INetworkChecker> _networkChecker;
    Listener _listener;
    State _state = State::Idle;
    CancellationTokenSource _pollingCts;
    int _consecutiveFailures = 0;
    std::optional<TimePoint> _lastGiveUpEvent;
};

} // namespace ViviruZI::Platform
