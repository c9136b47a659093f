#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ssl_ctx_st;
struct x509_st;

namespace ViviruZI::inline Core {

/// Why a server's certificate was refused, in the words that https and wss alike give. Free of digits and of the
/// host, like every failure text that the platform's callers search for a status code.
namespace CertificateProblem {
inline constexpr std::string_view UnknownAuthority = "no authority that this device trusts has signed it";
inline constexpr std::string_view Expired = "it has expired";
inline constexpr std::string_view NotYetValid = "it is not valid yet";
inline constexpr std::string_view WrongHost = "it was made for another host name";
} // namespace CertificateProblem

/// The words of `CertificateProblem` for an OpenSSL verification result, or OpenSSL's own where none fits.
std::string_view CertificateProblemOf(long verifyResult);

/// "The server's certificate was refused: " and the reason.
std::string DescribeRefusal(std::string_view reason);

/// The certificate authorities that a server may be signed by beyond the system's: those in the file that
/// SSL_CERT_FILE names, the convention of OpenSSL's own tools. They add trust and never take any away; nothing in
/// the player turns verification off.
class TrustedAuthorities {
public:
    /// Read from SSL_CERT_FILE at the first call. A file that cannot be read is logged, once, and adds nothing.
    static const TrustedAuthorities& FromEnvironment();

    /// None.
    TrustedAuthorities() = default;
    /// Throws std::runtime_error when the file cannot be read or holds no certificate.
    explicit TrustedAuthorities(std::filesystem::path file);

    bool IsEmpty() const { return _certificates.empty(); }
    /// Where they came from, for TLS libraries that take a file; empty when there are none.
    const std::filesystem::path& File() const { return _file; }

    /// Adds them to an OpenSSL context, which keeps the system's authorities that it was given.
    void AddTo(ssl_ctx_st* context) const;

private:
    std::filesystem::path _file;
    std::vector<std::shared_ptr<x509_st>> _certificates;
};

} // namespace ViviruZI::inline Core
