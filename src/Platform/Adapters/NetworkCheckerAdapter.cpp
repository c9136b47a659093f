#include "Platform/Adapters/NetworkCheckerAdapter.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Log.h"

#include <utility>

namespace ViviruZI::Platform {
namespace {

constexpr auto CheckInterval = 4s;
constexpr auto OfflineCheckInterval = 3s;
constexpr auto CheckTimeout = 10s;

/// The server's root, where a probe costs the API nothing.
std::string RootOf(const std::string& url)
{
    const std::size_t schemeEnd = url.find("://");
    return schemeEnd == url.npos ? url : url.substr(0, url.find_first_of("/?#", schemeEnd + 3)) + "/";
}

} // namespace

std::shared_ptr<NetworkCheckerAdapter> NetworkCheckerAdapter::Create(const std::string& apiUrl)
{
    const std::shared_ptr<NetworkCheckerAdapter> checker(new NetworkCheckerAdapter(RootOf(apiUrl)));
    checker->Start();
    return checker;
}

Task<void> NetworkCheckerAdapter::WaitForFirstCheckAsync(Duration timeout)
{
    co_await CompletesWithin(_firstCheck.GetTask(), timeout);
}

void NetworkCheckerAdapter::Dispose()
{
    _networkSwitch.Reset();
    _checks.Cancel();
}

void NetworkCheckerAdapter::Start()
{
    try {
        _transport = std::make_shared<HttpTransport>();
    } catch (const std::exception& error) {
        Log::Warning("[NetworkChecker] Could not start: {}. Defaulting to connected.", error.what());
        _firstCheck.TrySetResult();
        return;
    }
    Log::Info("[NetworkChecker] Initialised for {}", _probeUrl);
    _networkSwitch = NetworkSwitch::Changed().Subscribe([this](bool) { CheckContinuously(_checks.Renew()).Forget(); });
    CheckContinuously(_checks.Token()).Forget();
    Log::Info("[NetworkChecker] Continuous checks started");
}

Task<void> NetworkCheckerAdapter::CheckContinuously(CancellationToken ct)
{
    while (true) {
        bool answered = true;
        try {
            co_await _transport->Send({.Url = _probeUrl,
                                       .Method = HttpMethod::Head,
                                       .TimeoutSeconds = CheckTimeout,
                                       .FollowRedirects = false},
                                      ct);
        } catch (const HttpError& error) {
            answered = false;
            if (error.Failure() == HttpFailure::Untrusted && std::exchange(_refusal, error.what()) != error.what())
                Log::Warning("[NetworkChecker] {} at {}", _refusal, _probeUrl);
        }
        if (answered)
            _refusal.clear();
        Report(answered);
        co_await Delay(answered ? CheckInterval : OfflineCheckInterval, ct);
    }
}

void NetworkCheckerAdapter::Report(bool isConnected)
{
    _firstCheck.TrySetResult();
    if (std::exchange(_isConnected, isConnected) == isConnected)
        return;
    Log::Info("[NetworkChecker] {}", isConnected ? "Connected" : "Not connected");
    try {
        OnConnectivityChanged.Raise(isConnected);
    } catch (const std::exception& error) {
        Log::Error("[NetworkChecker] A listener failed: {}", error.what());
    }
}

} // namespace ViviruZI::Platform
