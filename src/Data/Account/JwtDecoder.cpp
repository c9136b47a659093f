/*
 * Splits a token at its dots, decodes the middle segment from base64url, parses the bytes as JSON
 * and copies the members it knows into a `TokenClaims`. The helpers report bad input by throwing,
 * and `Decode` turns those exceptions into an empty result, so one malformed claim costs the whole
 * token. No state is kept between calls.
 */
#include "Data/Account/JwtDecoder.h"

#include <stdexcept>

#include "Core/Json/JsonValue.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::inline Data::JwtDecoder {
namespace {

/// The first name wins whenever it is present, even with a null.
std::string TextClaim(const JsonValue& payload, std::string_view name, std::string_view fallback)
{
    return payload[payload.Contains(name) ? name : fallback].ToText();
}

// An absent claim is false, and a number is true unless it is zero. Text is trimmed and lowercased
// first, so " True " is true, while the text "1" throws.
bool FlagClaim(const JsonValue& payload, std::string_view name)
{
    const JsonValue* claim = payload.Find(name);
    if (!claim) {
        return false;
    }
    if (claim->IsNumber()) {
        return claim->AsDouble() != 0;
    }
    const std::string text = ToLower(Trim(claim->ToText()));
    if (text != "true" && text != "false") {
        throw std::invalid_argument("The claim is not a boolean");
    }
    return text == "true";
}

// An absent claim becomes second 0, so a token without `exp` counts as expired. The text "60"
// works like the number 60; text that is no integer throws at `value()`.
DateTime TimeClaim(const JsonValue& payload, std::string_view name)
{
    const JsonValue* claim = payload.Find(name);
    if (!claim) {
        return UnixTimeStampToDateTime(0);
    }
    return UnixTimeStampToDateTime(claim->IsString() ? ParseInt64(claim->AsString()).value() : claim->AsInt64());
}

TokenClaims ReadClaims(const JsonValue& payload)
{
    // Without `anonymous`, the flag falls back to `demo`: a payload with just `demo` set to true
    // sets both flags.
    return {
        .UserId = TextClaim(payload, "user_id", "userId"),
        .DeviceId = TextClaim(payload, "device_id", "deviceId"),
        .IsAnonymous = FlagClaim(payload, payload.Contains("anonymous") ? "anonymous" : "demo"),
        .IsDemo = FlagClaim(payload, "demo"),
        .SessionType = ParseEnum<SessionType>(TextClaim(payload, "session_type", "sessionType")),
        .SessionId = TextClaim(payload, "session_id", "sessionId"),
        .DeviceRegistration =
            ParseEnum<DeviceRegistration>(TextClaim(payload, "device_registration", "deviceRegistration")),
        .HostName = payload["iss"].ToText(),
        .Audience = payload["aud"].ToText(),
        .IssuedAt = TimeClaim(payload, "iat"),
        .ExpiresAt = TimeClaim(payload, "exp"),
    };
}

} // namespace

std::optional<TokenClaims> Decode(std::string_view jwtToken)
{
    const std::vector<std::string> segments = Split(jwtToken, '.');
    if (segments.size() != 3) {
        return std::nullopt;
    }
    try {
        const JsonValue payload = JsonValue::Parse(Base64UrlDecode(segments[1]));
        return payload.IsObject() ? std::optional(ReadClaims(payload)) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Base64UrlDecode(std::string_view input)
{
    static constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // For empty or all-padding input `npos + 1` wraps to 0, which leaves no digits.
    const std::string_view digits = input.substr(0, input.find_last_not_of('=') + 1);
    // A remainder of one digit holds 6 bits, too few for a byte, hence the test for 3. "QQ" lacks
    // two digits, so up to two `=` may follow it.
    const std::size_t missingDigits = (4 - digits.size() % 4) % 4;
    if (missingDigits == 3 || input.size() - digits.size() > missingDigits) {
        throw std::invalid_argument("The base64 text has an impossible length");
    }

    std::string bytes;
    std::size_t bits = 0;
    int bitCount = 0;
    for (const char digit : digits) {
        const std::size_t value = Alphabet.find(digit == '-' ? '+' : digit == '_' ? '/' : digit);
        if (value == std::string_view::npos) {
            throw std::invalid_argument("The text is not base64");
        }
        // Old bits are never cleared: they leave at the top, and the cast below keeps the low
        // eight. "QUI" is 16, 20, 8: two digits give 1044 >> 4 = 65, the third 66824 >> 2 = 16706,
        // whose low byte is 66.
        bits = bits << 6 | value;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>(bits >> bitCount));
        }
    }
    return bytes;
}

DateTime UnixTimeStampToDateTime(std::int64_t unixTimeStamp)
{
    if (unixTimeStamp < DateTime::Min().ToUnixSeconds() || unixTimeStamp > DateTime::Max().ToUnixSeconds()) {
        throw std::out_of_range("The time stamp lies outside the years 1 to 9999");
    }
    return DateTime::FromUnixSeconds(unixTimeStamp);
}

} // namespace ViviruZI::inline Data::JwtDecoder
