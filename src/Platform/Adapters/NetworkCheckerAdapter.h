#pragma once

#include "Core/Async/Task.h"
#include "Data/Services/INetworkChecker.h"

#include <memory>
#include <string>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::Platform {

/// Counts as connected while the platform's own server answers at all, so it also works on a network without
/// internet, and contacts nobody else. A server whose certificate is refused is not the platform's, so it counts
/// as none; the refusal is logged as a warning, once, since no amount of waiting mends it.
class NetworkCheckerAdapter final : public INetworkChecker, public std::enable_shared_from_this<NetworkCheckerAdapter> {
public:
    /// Starts checking the server of `apiUrl` at once, and goes on until `Dispose`.
    static std::shared_ptr<NetworkCheckerAdapter> Create(const std::string& apiUrl);

    bool IsConnected() const override { return _isConnected; }

    /// Ends when the first check has, or quietly after the time-out.
    Task<void> WaitForFirstCheckAsync(Duration timeout);
    void Dispose();

private:
    explicit NetworkCheckerAdapter(std::string probeUrl) : _probeUrl(std::move(probeUrl)) {}

    void Start();
    Task<void> CheckContinuously(CancellationToken ct);
    void Report(bool isConnected);

    std::string _probeUrl;
    std::shared_ptr<HttpTransport> _transport;
    bool _isConnected = true;
    /// The latest certificate refusal that was logged, until the server answers again.
    std::string _refusal;
    TaskCompletionSource<> _firstCheck;
    CancellationTokenSource _checks;
    Subscription _networkSwitch;
};

} // namespace ViviruZI::Platform
