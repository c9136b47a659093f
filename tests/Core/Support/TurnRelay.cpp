/*
 * Runs coturn's `turnserver` in the router's namespace of a `NetworkLab`, with a command line put
 * together from the options. The constructor returns only when the log says that the relay is
 * ready, so clients need not retry. The log, user database and certificates are kept with the
 * lab's own files and go with them, so the lab must outlive the relay.
 */
#include "Core/Support/TurnRelay.h"

#include "Core/Crypto/Hashes.h"
#include "Core/Files/Files.h"
#include "Core/Support/LocalPlatform.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <ctime>
#include <random>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace ViviruZI::Testing {
namespace {

/// What coturn logs once every listener is open.
constexpr std::string_view Ready = "IO method (admin thread)";

} // namespace

// The lab's own reason comes first, then the first tool that is missing.
std::optional<std::string> TurnRelay::Unavailable()
{
    if (auto why = NetworkLab::Unavailable())
        return why;
    for (const char* tool : {"turnserver", "openssl"})
        if (!NetworkLab::Has(tool))
            return fmt::format("the lab's relay needs {}: scripts/setup --tests installs it", tool);
    return std::nullopt;
}

TurnRelay::TurnRelay(const NetworkLab& lab, Options options)
{
    // Counts over the whole process, so that two relays in one lab share neither log nor folder.
    static int made = 0;
    const auto name = fmt::format("relay{}", made++);
    _log = lab.LogPath(name);
    _folder = lab.Folder() + "/" + name;
    std::filesystem::create_directories(_folder);
    // Verbose, so that each allocation is logged.
    std::vector<std::string> command{"turnserver",
                                     "-n",
                                     "--no-cli",
                                     "--fingerprint",
                                     "--verbose",
                                     "--relay-threads",
                                     "2",
                                     "--realm",
                                     Realm,
                                     "--lt-cred-mech",
                                     "--log-file",
                                     _log,
                                     "--simple-log",
                                     "--no-stdout-log",
                                     "--pidfile",
                                     _folder + "/pid",
                                     "--userdb",
                                     _folder + "/users.db"};
    // Only the addresses that the lab has: coturn gives up on one it cannot bind.
    const auto families = lab.Made().Families;
    // A row is taken when both families are wanted or when `six` fits the one that is: for Ipv4,
    // the first row matches (false == false) and the second does not. The relay listens on both
    // sides of the router but hands out relayed addresses on far's side only.
    for (const auto& [near, far, six] : {std::tuple{NetworkLab::RouterNearAddress, NetworkLab::RouterFarAddress, false},
                                         {NetworkLab::RouterNearAddress6, NetworkLab::RouterFarAddress6, true}})
        if (families == NetworkLab::Family::Both || (families == NetworkLab::Family::Ipv6) == six)
            command.insert(command.end(), {"--listening-ip", near, "--listening-ip", far, "--relay-ip", far});
    if (options.Listen == Listeners::Plain) {
        command.insert(command.end(), {"--listening-port", std::to_string(Port), "--no-tls", "--no-dtls"});
    } else {
        // With UDP, TCP and DTLS off, TLS over TCP is the only way in. The key is found beside the
        // certificate under the name that `MakeCertificate` gives it.
        const auto certificate = MakeCertificate(options.TrustedCertificate);
        command.insert(command.end(),
                       {"--tls-listening-port", std::to_string(TlsPort), "--no-udp", "--no-tcp", "--no-dtls", "--cert",
                        certificate.string(), "--pkey", (certificate.parent_path() / "relay-key.pem").string()});
    }
    // With a secret there is no fixed user: the relay works out each password from the user name,
    // as `RestCredential` does.
    if (options.Secret)
        command.insert(command.end(), {"--use-auth-secret", "--static-auth-secret", *options.Secret});
    else
        command.insert(command.end(), {"--user", options.User + ":" + options.Password});
    for (const auto& range : options.DeniedPeers)
        command.insert(command.end(), {"--denied-peer-ip", range});
    _process.emplace(lab.Router(), command, _log + ".stderr");
    // Up to 200 waits of 50 ms, so about ten seconds; a process that ends early stops the wait at
    // once, and the log goes into the error.
    for (int tries = 0; Log().find(Ready) == std::string::npos; ++tries) {
        if (tries == 200 || !_process->Running())
            throw std::runtime_error("the lab's relay did not start: " + Log());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string TurnRelay::Log() const
{
    // Until coturn has created its log there is nothing to read, and the constructor's wait takes
    // that as empty text.
    std::error_code missing;
    if (!std::filesystem::exists(_log, missing))
        return {};
    return Files::ReadAll(_log);
}

// Signs with the local platform's authority, or with one made on the spot that clients do not
// know. Everything else is the same both ways, so a refusal can be put down to trust alone.
std::filesystem::path TurnRelay::MakeCertificate(bool trusted) const
{
    const std::filesystem::path folder = _folder;
    auto authority = LocalPlatform::Certificates() / "ca.pem";
    auto authorityKey = LocalPlatform::Certificates() / "ca-key.pem";
    if (!trusted) {
        authority = folder / "unknown-ca.pem";
        authorityKey = folder / "unknown-ca-key.pem";
        LabProcess::Run("", {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                             "-nodes", "-keyout", authorityKey.string(), "-out", authority.string(), "-days", "2",
                             "-subj", "/CN=An authority nobody trusts"});
    }
    const auto request = folder / "relay.csr";
    const auto certificate = folder / "relay.pem";
    // The subject's alternative names cover the host name and the router's addresses on near's
    // side, since clients check the one they connected to.
    LabProcess::Run("", {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                         (folder / "relay-key.pem").string(), "-out", request.string(), "-subj", "/CN=relay.lab.test",
                         "-addext",
                         fmt::format("subjectAltName=DNS:relay.lab.test,IP:{},IP:{}", NetworkLab::RouterNearAddress,
                                     NetworkLab::RouterNearAddress6),
                         "-addext", "extendedKeyUsage=serverAuth"});
    // Without copy_extensions, the names asked for in the request would be missing from the
    // certificate. Setting the lowest bit keeps the serial number from being zero: 6 becomes 7.
    LabProcess::Run("", {"openssl", "x509", "-req", "-in", request.string(), "-CA", authority.string(), "-CAkey",
                         authorityKey.string(), "-copy_extensions", "copyall", "-days", "2", "-set_serial",
                         std::to_string(std::random_device()() | 1u), "-out", certificate.string()});
    return certificate;
}

// Makes a credential that a relay with the same `secret` can check without having been told of it.
std::pair<std::string, std::string> TurnRelay::RestCredential(std::string_view secret, std::string_view name)
{
    // The user name starts with its expiry in Unix seconds, an hour ahead: at 1000, "ann" becomes
    // "4600:ann". The signature below covers the whole text, so neither part can be changed alone.
    const auto user = fmt::format("{}:{}", std::time(nullptr) + 3600, name);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(user.data()), user.size(), digest, &length);
    // SHA-1 gives 20 bytes, hence a password of 28 characters.
    return {user, ToBase64(std::string_view(reinterpret_cast<const char*>(digest), length))};
}

} // namespace ViviruZI::Testing
