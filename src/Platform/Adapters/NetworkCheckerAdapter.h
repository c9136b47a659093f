#pragma once

#include "Core/Async/Task.h"
#include "Data/Services/INetworkChecker.h"

#include <memory>
#include <string>

namespace ViviruZI::inline Core {
class HttpError;
class HttpTransport;
} // namespace ViviruZI::inline Core

namespace ViviruZI::Platform {

/// Counts as connected while the platform's own server answers at all, so it also works on a network without
/// internet, and contacts nobody else. A server whose certificate or whose secure connection is refused is not the
/// platform's, so it counts as none; the refusal is logged as a warning, once, since no amount of waiting mends it.
/// Why the server does not answer is logged once for each new reason, in the words of the HTTP library.
class NetworkCheckerAdapter final : public INetworkChecker, public std::enable_shared_from_this<NetworkCheckerAdapter> {
public:
    /// Starts checking the server of `apiUrl` at once, and goes on until `Dispose`.
    static std::shared_ptr<NetworkCheckerAdapter> Create(const std::string& apiUrl);

    bool IsConnected() const override { return _isConnected; }
    ConnectionProblem Problem() const override { return _isConnected ? ConnectionProblem::None : _problem; }
    std::string CertificateReason() const override { return _certificateReason; }
    Task<void> CheckNowAsync() override;

    /// Ends when the first check has, or quietly after the time-out.
    Task<void> WaitForFirstCheckAsync(Duration timeout);
    void Dispose();

private:
    explicit NetworkCheckerAdapter(std::string probeUrl) : _probeUrl(std::move(probeUrl)) {}

    void Start();
    Task<void> CheckContinuously(CancellationToken ct);
    void Report(bool isConnected, ConnectionProblem problem, std::string certificateReason);
    void NoteFailure(const HttpError& error);

    std::string _probeUrl;
    std::shared_ptr<HttpTransport> _transport;
    bool _isConnected = true;
    ConnectionProblem _problem = ConnectionProblem::None;
    std::string _certificateReason;
    /// The latest failure that was logged, until the server answers again.
    std::string _failure;
    /// Completed by the check that ends next.
    std::shared_ptr<TaskCompletionSource<>> _nextCheck = std::make_shared<TaskCompletionSource<>>();
    TaskCompletionSource<> _firstCheck;
    CancellationTokenSource _checks;
    Subscription _networkSwitch;
};

} // namespace ViviruZI::Platform
