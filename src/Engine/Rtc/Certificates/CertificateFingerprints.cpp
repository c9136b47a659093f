/*
 * Decides whether a certificate belongs to a session description. The description's fingerprint
 * lines are parsed into digests that can be matched and reasons for those passed over. Later the
 * certificate is decoded from PEM to DER, hashed with the function each digest names, and compared
 * byte for byte. Anything malformed counts against a match.
 */
#include "Engine/Rtc/Certificates/CertificateFingerprints.h"

#include "Core/Text/Strings.h"

#include <glib.h>

#include <algorithm>
#include <optional>

namespace ViviruZI::Engine {

namespace {

struct HashFunction {
    std::string_view Name;
    GChecksumType Type;
    size_t Length;
};

// Names are lower case because the parser lowers them before the lookup. Lengths are in bytes of
// digest, not characters of text.
constexpr HashFunction Trusted[] = {
    {"sha-256", G_CHECKSUM_SHA256, 32},
    {"sha-384", G_CHECKSUM_SHA384, 48},
    {"sha-512", G_CHECKSUM_SHA512, 64},
};

const HashFunction* TrustedHash(std::string_view name)
{
    for (const auto& hash : Trusted)
        if (hash.Name == name)
            return &hash;
    return nullptr;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// "AB:CD:…" as bytes; none unless every byte is two hexadecimal digits, one colon apart.
std::optional<std::string> DigestOf(std::string_view text)
{
    // A digest of n bytes is written in 3n - 1 characters, 95 for 32 bytes, so the remainder is
    // always 2. This turns away empty text and guarantees a second digit for every byte read
    // below.
    if (text.size() % 3 != 2)
        return std::nullopt;
    std::string bytes;
    for (size_t at = 0; at < text.size(); at += 3) {
        int high = HexDigit(text[at]);
        int low = HexDigit(text[at + 1]);
        // The last byte has no colon after it, so the colon is checked only where text goes on.
        if (high < 0 || low < 0 || (at + 2 < text.size() && text[at + 2] != ':'))
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

/// The DER of the first certificate of a PEM text; empty when there is none.
std::string DerOf(std::string_view pem)
{
    constexpr std::string_view Begin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view End = "-----END CERTIFICATE-----";
    auto begin = pem.find(Begin);
    if (begin == std::string_view::npos)
        return {};
    begin += Begin.size();
    auto end = pem.find(End, begin);
    if (end == std::string_view::npos)
        return {};
    std::string base64;
    for (char c : pem.substr(begin, end - begin)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // GLib's decoder skips characters it does not know, so they are refused here before it
        // could ignore them.
        if (!g_ascii_isalnum(c) && c != '+' && c != '/' && c != '=')
            return {};
        base64.push_back(c);
    }
    if (base64.empty() || base64.size() % 4 != 0)
        return {};
    gsize length = 0;
    // GLib allocates the buffer; it is copied into the string and must be released with g_free.
    auto* der = g_base64_decode(base64.c_str(), &length);
    std::string bytes(reinterpret_cast<const char*>(der), length);
    g_free(der);
    return bytes;
}

// Gives raw digest bytes, not hexadecimal text, so that they compare directly with what was parsed
// from the description.
std::string Hashed(GChecksumType type, const std::string& bytes)
{
    auto* checksum = g_checksum_new(type);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    std::string digest(static_cast<size_t>(g_checksum_type_get_length(type)), '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    gsize length = digest.size();
    g_checksum_get_digest(checksum, reinterpret_cast<guint8*>(digest.data()), &length);
    g_checksum_free(checksum);
    digest.resize(length);
    return digest;
}

} // namespace

// SHA-1 is passed over although older descriptions may carry it: every WebRTC stack has sent SHA-256 for years, so a
// description that offers only SHA-1 is one that somebody weakened, and SHA-1 no longer stands up to a forger.
FingerprintSet FingerprintSet::Of(std::string_view sdp)
{
    constexpr std::string_view Attribute = "a=fingerprint:";
    FingerprintSet set;
    for (const auto& raw : Split(sdp, '\n')) {
        auto line = Trim(raw);
        if (!line.starts_with(Attribute))
            continue;
        auto value = Trim(std::string_view(line).substr(Attribute.size()));
        // Without a space the whole value is taken as the hash name and the digest text is empty,
        // which for a trusted hash ends as malformed.
        auto space = value.find(' ');
        auto hash = ToLower(std::string_view(value).substr(0, space));
        auto text = space == std::string::npos ? std::string() : Trim(std::string_view(value).substr(space + 1));
        const auto* trusted = TrustedHash(hash);
        if (!trusted) {
            set.Passed.push_back(hash + (hash == "sha-1" ? " (too weak)" : " (not a hash we check)"));
            continue;
        }
        auto digest = DigestOf(text);
        // The length must fit the named hash: 32 well-formed bytes under sha-512 are passed over.
        if (!digest || digest->size() != trusted->Length) {
            set.Passed.push_back(hash + " (malformed)");
            continue;
        }
        set.Trusted.push_back({hash, std::move(*digest)});
    }
    return set;
}

CertificateVerdict Verify(std::string_view pem, const FingerprintSet& fingerprints)
{
    // An empty set is a verdict of its own and not a match, so a description without usable
    // fingerprints accepts no certificate.
    if (fingerprints.Trusted.empty())
        return CertificateVerdict::NothingToMatch;
    auto der = DerOf(pem);
    if (der.empty())
        return CertificateVerdict::Unreadable;
    // One match is enough, so a description may list several certificates or several hashes of the
    // same one.
    const bool matches = std::ranges::any_of(fingerprints.Trusted, [&](const CertificateFingerprint& fingerprint) {
        // A hash name that is not in the table counts as no match.
        const auto* hash = TrustedHash(fingerprint.Hash);
        return hash && Hashed(hash->Type, der) == fingerprint.Digest;
    });
    return matches ? CertificateVerdict::Matches : CertificateVerdict::MatchesNone;
}

std::string_view Describe(CertificateVerdict verdict)
{
    switch (verdict) {
    case CertificateVerdict::Matches: return "it matches a fingerprint of the description";
    case CertificateVerdict::MatchesNone: return "it matches none of the fingerprints of the description";
    case CertificateVerdict::NothingToMatch: return "the description has no SHA-2 fingerprint to match it against";
    case CertificateVerdict::Unreadable: return "it does not read as a certificate";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

} // namespace ViviruZI::Engine
