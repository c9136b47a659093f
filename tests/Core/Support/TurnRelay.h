#pragma once

#include "Core/Support/LabProcess.h"
#include "Core/Support/NetworkLab.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ViviruZI::Testing {

/// A TURN relay (coturn) in the lab's router, listening on both of its sides, whose relayed addresses are on far's
/// side. It ends with this object.
///
/// Plain: UDP and TCP on `Port`, for turn: and stun: URLs. TLS only: TLS on `TlsPort` and nothing else, for turns:,
/// with a certificate for the router's near addresses (and "relay.lab.test") from the local platform's authority, or
/// from one that nobody trusts.
class TurnRelay {
public:
    static constexpr int Port = 3478;
    static constexpr int TlsPort = 5349;
    static constexpr const char* Realm = "lab.test";

    enum class Listeners { Plain, TlsOnly };
    struct Options {
        Listeners Listen = Listeners::Plain;
        bool TrustedCertificate = true;
        /// One user of the long-term mechanism.
        std::string User = "trainee";
        std::string Password = "relay-password";
        /// A shared secret: credentials of the REST form (see `RestCredential`) in place of the user above.
        std::optional<std::string> Secret;
        /// Ranges of addresses ("10.77.2.0-10.77.2.255") that the relay gives no permission to send to.
        std::vector<std::string> DeniedPeers;
    };

    /// Why no relay can run here, or nothing.
    static std::optional<std::string> Unavailable();

    TurnRelay(const NetworkLab& lab, Options options);
    explicit TurnRelay(const NetworkLab& lab) : TurnRelay(lab, Options{}) {}

    /// A user name "EXPIRY:name" good for an hour, and its password under `secret`: what services hand out.
    static std::pair<std::string, std::string> RestCredential(std::string_view secret, std::string_view name);

    /// What the relay logged so far: its allocations and refusals.
    std::string Log() const;

private:
    /// Makes the certificate and its key in the lab's log folder; gives the certificate's path.
    std::filesystem::path MakeCertificate(bool trusted) const;

    std::string _log;
    std::string _folder;
    std::optional<LabProcess> _process;
};

} // namespace ViviruZI::Testing
