/*
 * Checks how the fingerprints in a session description decide whether a certificate is accepted.
 * `Line` and `Description` build the text, `FingerprintSet::Of` sorts its fingerprints into usable
 * ones and ones passed over, and `Verify` compares the certificate with the usable ones. The
 * constants belong together: a new certificate needs new digests for all four hashes, while
 * `OtherSha256` must go on matching none of them.
 */
#include "Engine/Rtc/Certificates/CertificateFingerprints.h"

#include "Core/Text/Strings.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

namespace ViviruZI::Engine {
namespace {

// A self-signed certificate, with its fingerprints as `openssl x509 -fingerprint` gives them.
constexpr std::string_view Certificate = R"(-----BEGIN CERTIFICATE-----
MIIBeTCCAR+gAwIBAgIUF0gfM7e4urvHHc9lzTkt3IdNnQcwCgYIKoZIzj0EAwIw
EjEQMA4GA1UEAwwHZmFyIGVuZDAeFw0yNjEyMzAyMTA2NThaFw0zNjEyMjcyMTA2
NThaMBIxEDAOBgNVBAMMB2ZhciBlbmQwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNC
AASGYrUbXej/0no5OOVadLUATCYa+QN6PJFeW5xD3q8ljs148fLv76z/hYLsKBhK
n2dTviB4+49jqhjcFAB4gbSOo1MwUTAdBgNVHQ4EFgQUEi32ugrgQWRx9KY87duE
EjWzS40wHwYDVR0jBBgwFoAUEi32ugrgQWRx9KY87duEEjWzS40wDwYDVR0TAQH/
BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiAW0wg0kb37eVLVTWMuvL1+rWMuBH/1
lhFMz64db6bGQgIhAM9csD04dPOcrNScFSBJHY1MRWfLVkOr/LM7x8h774H6
-----END CERTIFICATE-----
)";
constexpr std::string_view Sha1 = "85:A0:CF:83:C4:F8:0B:86:D6:AF:A3:C5:FC:75:4B:F7:19:EC:0F:3F";
constexpr std::string_view Sha256 =
    "1F:2D:FE:91:AF:CB:D9:D6:6A:B0:73:AD:22:34:07:FF:8F:37:4C:93:AB:36:3C:B6:59:A6:57:F0:8B:43:C2:7F";
constexpr std::string_view Sha384 = "9B:96:40:F9:B2:3E:48:A3:70:91:FF:B0:E8:B3:54:9C:9C:48:21:CA:28:27:56:88:82:BC:FE:"
                                    "C3:32:91:B9:AE:6A:0B:5E:C8:57:F7:FA:80:5C:F2:30:14:05:0F:8D:26";
constexpr std::string_view Sha512 =
    "8F:D0:20:1A:D0:23:FD:33:95:25:4C:22:C4:97:1B:B4:A9:B2:4B:76:0C:DC:D7:64:1C:07:20:94:6F:0D:52:85:82:19:0F:4B:FF:"
    "C6:2C:14:9F:D5:0D:ED:32:BC:A5:DC:24:79:FB:A0:0B:52:C4:FE:DC:1B:92:59:A1:9B:ED:94";
// Another certificate's.
constexpr std::string_view OtherSha256 =
    "3A:51:0C:7E:99:12:AB:F0:44:6D:21:8E:B3:5C:07:D9:E2:18:6F:A4:90:3B:C5:77:1D:E8:02:6A:B9:4F:33:C1";

// The first argument goes before the `m=` line and so holds for the whole session, the second
// after it and holds for the audio section alone. Both must be empty or whole lines with their
// line ends.
std::string Description(std::string_view sessionLevel, std::string_view mediaLevel)
{
    return fmt::format("v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n{}a=group:BUNDLE 0\r\n"
                       "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\nc=IN IP4 0.0.0.0\r\na=mid:0\r\n{}a=setup:active\r\n",
                       sessionLevel, mediaLevel);
}

// The line end is included, so that several results can simply be added together.
std::string Line(std::string_view hash, std::string_view digest)
{
    return fmt::format("a=fingerprint:{} {}\r\n", hash, digest);
}

struct Case {
    const char* Name;
    std::string SessionLevel;
    std::string MediaLevel;
    CertificateVerdict Verdict;
};

TEST(CertificateFingerprintsTests, TheCertificateIsAcceptedOnlyWhenATrustedFingerprintOfTheDescriptionIsItsOwn)
{
    const std::string lowerCase = ToLower(Sha256);
    // `MatchesNone` needs at least one usable fingerprint that differs; when all are weak, unknown
    // or malformed the verdict is `NothingToMatch`, even if a SHA-1 digest is the certificate's
    // own. The length has to fit the name: the 32 bytes of SHA-256 are malformed as sha-512, which
    // has 64. Cutting three characters takes off the last colon and byte and leaves 31. A bad line
    // does not spoil a good one beside it.
    const Case cases[] = {
        {"sha-256 at the media level", "", Line("sha-256", Sha256), CertificateVerdict::Matches},
        {"sha-256 at the session level", Line("sha-256", Sha256), "", CertificateVerdict::Matches},
        {"sha-384", "", Line("sha-384", Sha384), CertificateVerdict::Matches},
        {"sha-512", "", Line("sha-512", Sha512), CertificateVerdict::Matches},
        {"names and digits in lower case", "", Line("SHA-256", lowerCase), CertificateVerdict::Matches},
        {"another certificate's", "", Line("sha-256", OtherSha256), CertificateVerdict::MatchesNone},
        {"several, the last one matching", Line("sha-256", OtherSha256), Line("sha-1", Sha1) + Line("sha-512", Sha512),
         CertificateVerdict::Matches},
        {"the right bytes under another hash's name", "", Line("sha-512", Sha256) + Line("sha-384", Sha256),
         CertificateVerdict::NothingToMatch},
        {"sha-1 alone, though it matches", "", Line("sha-1", Sha1), CertificateVerdict::NothingToMatch},
        {"an unknown hash", "", Line("md5", "AB:CD"), CertificateVerdict::NothingToMatch},
        {"none at all", "", "", CertificateVerdict::NothingToMatch},
        {"a digest cut short", "", Line("sha-256", Sha256.substr(0, Sha256.size() - 3)),
         CertificateVerdict::NothingToMatch},
        {"no colons", "", Line("sha-256", std::string(64, 'A')), CertificateVerdict::NothingToMatch},
        {"a digit that is no hex", "", Line("sha-256", "G" + std::string(Sha256.substr(1))),
         CertificateVerdict::NothingToMatch},
        {"no digest", "", "a=fingerprint:sha-256\r\n", CertificateVerdict::NothingToMatch},
        {"a malformed one beside a match", "", Line("sha-256", "00:11") + Line("sha-256", Sha256),
         CertificateVerdict::Matches},
    };
    for (const auto& test : cases) {
        auto set = FingerprintSet::Of(Description(test.SessionLevel, test.MediaLevel));
        EXPECT_EQ(Verify(Certificate, set), test.Verdict) << test.Name;
    }
}

TEST(CertificateFingerprintsTests, WhatIsPassedOverIsNamedWithTheReason)
{
    auto set = FingerprintSet::Of(
        Description(Line("sha-1", Sha1) + Line("md5", "AB"), Line("sha-256", "00:11") + Line("sha-256", OtherSha256)));
    // The reasons come in the order of the lines, those of the session first. A digest of the
    // wrong length is called malformed, although its hash is one that counts.
    EXPECT_THAT(set.Passed,
                testing::ElementsAre("sha-1 (too weak)", "md5 (not a hash we check)", "sha-256 (malformed)"));
    ASSERT_EQ(set.Trusted.size(), 1u);
    // `Trusted` speaks of the hash and the form only: this digest is another certificate's and is
    // kept all the same, for `Verify` to compare. It is held as 32 bytes, no longer as text.
    EXPECT_EQ(set.Trusted[0].Hash, "sha-256");
    EXPECT_EQ(set.Trusted[0].Digest.size(), 32u);
}

TEST(CertificateFingerprintsTests, ACertificateThatDoesNotReadIsNeverAccepted)
{
    // The set holds the right fingerprint, so only the certificate's text can be the reason for a
    // refusal.
    auto set = FingerprintSet::Of(Description("", Line("sha-256", Sha256)));
    const std::string certificate(Certificate);
    // Empty text, text that is no PEM, a certificate without its end line, and a proper frame
    // around something that is not base64. All four must give `Unreadable`, distinct from a
    // certificate that was read and did not match.
    const std::string broken[] = {
        "",
        "not a certificate",
        certificate.substr(0, certificate.find("-----END")),
        "-----BEGIN CERTIFICATE-----\n%%%%\n-----END CERTIFICATE-----\n",
    };
    for (const auto& pem : broken)
        EXPECT_EQ(Verify(pem, set), CertificateVerdict::Unreadable) << pem;
}

} // namespace
} // namespace ViviruZI::Engine
