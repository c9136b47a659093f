#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// One "a=fingerprint" of a session description (RFC 8122): a hash of the certificate that its DTLS presents.
struct CertificateFingerprint {
    /// "sha-256", "sha-384" or "sha-512".
    std::string Hash;
    /// The digest's bytes.
    std::string Digest;
};

/// What a session description says of the certificate of its sender, at the session's level and at each section's.
/// Only SHA-2 is trusted: a SHA-1 fingerprint, one of a hash that we do not know and a malformed one are passed over,
/// and said why in `Passed`, so that a description that offers nothing else is refused.
struct FingerprintSet {
    std::vector<CertificateFingerprint> Trusted;
    /// For the log: each fingerprint passed over, with the reason, such as "sha-1 (too weak)".
    std::vector<std::string> Passed;

    static FingerprintSet Of(std::string_view sdp);
};

enum class CertificateVerdict {
    Matches,
    /// The certificate matches no trusted fingerprint.
    MatchesNone,
    /// The description has no trusted fingerprint to match.
    NothingToMatch,
    /// The certificate is no PEM that we can read.
    Unreadable,
};

/// Whether a certificate, as PEM, is the one that the fingerprints describe.
CertificateVerdict Verify(std::string_view pem, const FingerprintSet& fingerprints);

/// For the log, of the certificate: such as "it matches none of the fingerprints of the description".
std::string_view Describe(CertificateVerdict verdict);

} // namespace ViviruZI::Engine
