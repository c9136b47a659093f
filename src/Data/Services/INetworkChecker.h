#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"

#include <string>

namespace ViviruZI::inline Data {

/// Why the platform does not answer, as far as the device can tell.
enum class ConnectionProblem {
    None,
    /// The device is on no network.
    Offline,
    /// There is a network, and the platform does not answer on it.
    Unreachable,
    /// There is a network, and the platform's host name is not known on it.
    AddressNotFound,
    /// The platform answered with a certificate that the device refused.
    CertificateRefused,
    /// The platform and the device could not agree on a secure connection.
    SecureConnectionRefused,
};

class INetworkChecker {
public:
    virtual ~INetworkChecker() = default;

    /// True until the first check has finished.
    virtual bool IsConnected() const = 0;
    /// None while connected.
    virtual ConnectionProblem Problem() const
    {
        return IsConnected() ? ConnectionProblem::None : ConnectionProblem::Offline;
    }
    /// Why the certificate was refused, in the words of `CertificateProblem`; empty for any other problem.
    virtual std::string CertificateReason() const { return {}; }
    /// Checks once more at once, and ends when that check has.
    virtual Task<void> CheckNowAsync() { return CompletedTask(); }

    /// Raised with the new state, and only when it flips.
    Event<bool> OnConnectivityChanged;
    /// Raised when `Problem` or `CertificateReason` changes, also while the state stays unconnected.
    Event<> OnProblemChanged;
};

} // namespace ViviruZI::inline Data
