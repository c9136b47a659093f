/*
 * Checks how the payload of a JSON Web Token becomes claims, and how a pending attempt is
 * summarised from its tokens and events. Most tests write a payload as JSON, wrap it with
 * `TokenWith` and compare what `JwtDecoder` reads from it. The header and signature are plain
 * words that are not even base64url, so these tests also show that decoding looks at neither.
 */
#include "Core/Support/ManualClock.h"
#include "Data/Account/JwtDecoder.h"
#include "Data/Attempts/PendingAttemptInfo.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

// Encodes by writing the payload as a string of binary digits and reading it back six at a time.
// "{}" has 16 bits, gets two zeros to make 18, and becomes the three characters "e30", with no "="
// behind them.
std::string TokenWith(std::string_view payload)
{
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string bits;
    for (const unsigned char byte : payload)
        bits += fmt::format("{:08b}", byte);
    // The outer remainder adds nothing when the length is already a multiple of six.
    bits.append((6 - bits.size() % 6) % 6, '0');
    std::string segment;
    for (std::size_t start = 0; start < bits.size(); start += 6)
        segment += alphabet[std::stoul(bits.substr(start, 6), nullptr, 2)];
    return "any header." + segment + ".any signature";
}

// A refused token has no value, so value() throws and the test fails there.
TokenClaims ClaimsOf(std::string_view payload)
{
    return JwtDecoder::Decode(TokenWith(payload)).value();
}

TEST(JwtDecoder, ReadsEveryClaimUnderEitherName)
{
    const TokenClaims expected{"7",
                               "d",
                               true,
                               false,
                               SessionType::Lms,
                               "s",
                               DeviceRegistration::RegisteredGroup,
                               "host",
                               "app",
                               DateTime::FromUnixSeconds(100),
                               DateTime::FromUnixSeconds(200)};
    EXPECT_EQ(ClaimsOf(R"({"user_id": 7, "device_id": "d", "anonymous": true, "session_type": "LMS", "session_id": "s",
        "device_registration": "RegisteredGroup", "iss": "host", "aud": "app", "iat": 100, "exp": 200})"),
              expected);
    // The same claims under their other names and in looser types: numbers as texts, a flag in
    // capitals, an enumeration by its number.
    EXPECT_EQ(ClaimsOf(R"({"userId": "7", "deviceId": "d", "anonymous": "TRUE", "demo": 0, "sessionType": "lms",
        "sessionId": "s", "deviceRegistration": 2, "iss": "host", "aud": "app", "iat": "100", "exp": 200.0})"),
              expected);
}

TEST(JwtDecoder, ThePrimaryClaimWinsWheneverItIsPresent)
{
    // A null still counts as present: the user is empty and the second name is not asked.
    EXPECT_EQ(ClaimsOf(R"({"user_id": null, "userId": "7"})").UserId, "");
    EXPECT_FALSE(ClaimsOf(R"({"anonymous": false, "demo": true})").IsAnonymous);
    EXPECT_TRUE(ClaimsOf(R"({"demo": true})").IsAnonymous);
}

TEST(JwtDecoder, EnumerationsGoByMemberName)
{
    // The member name has no underscore, so this spelling gives no session type, though
    // `SessionData` accepts it when read from JSON.
    EXPECT_FALSE(ClaimsOf(R"({"session_type": "DEVICE_REGISTRATION"})").SessionType);
    EXPECT_FALSE(ClaimsOf(R"({"session_type": null})").SessionType);
}

TEST(JwtDecoder, GivesAllOrNothing)
{
    // "e30" is a valid "{}", so these fail for other reasons: too few or too many parts, a length
    // of five that no bytes encode to, a foreign character.
    for (const char* token : {"", " ", "..", "a.e30", "a.e30.b.c", "a.e30AA.b", "a.e3!.b"})
        EXPECT_FALSE(JwtDecoder::Decode(token)) << token;
    // One claim of a wrong type or outside the calendar spoils the whole token. 253402300800 is
    // one second past the end of year 9999, and -62135596801 one second before year 1.
    for (const char* payload :
         {"[]", "{} x", R"({"anonymous": null})", R"({"demo": "yes"})", R"({"iat": null})", R"({"exp": "soon"})",
          R"({"exp": 253402300800})", R"({"exp": -62135596801})", R"({"exp": 1e300})"})
        EXPECT_FALSE(JwtDecoder::Decode(TokenWith(payload))) << payload;
    EXPECT_EQ(ClaimsOf(R"({"exp": 253402300799})").ExpiresAt.ToIso8601(), "9999-12-31T23:59:59Z");
}

TEST(JwtDecoder, DecodesBase64UrlWithOrWithoutPadding)
{
    // The literal is split because a hex escape would otherwise take the letter "a" as a further
    // digit.
    EXPECT_EQ(JwtDecoder::Base64UrlDecode("-_-_YQ"), "\xFB\xFF\xBF"
                                                     "a");
    EXPECT_EQ(JwtDecoder::Base64UrlDecode("YWI="), "ab");
    for (const char* text : {"YWJjZ", "YWI==", "Y=WI", "===="})
        EXPECT_THROW(JwtDecoder::Base64UrlDecode(text), std::invalid_argument) << text;
}

TEST(JwtDecoder, ATokenExpiresInTheSecondItNamesOrAtOnceWithoutOne)
{
    // Created before the current time is read, so that time moves just by the step below. The
    // token is good one second before its expiry and expired in that very second.
    ManualClock clock;
    const TokenClaims claims = ClaimsOf(fmt::format(R"({{"exp": {}}})", DateTime::UtcNow().ToUnixSeconds() + 1));
    EXPECT_FALSE(claims.IsExpired());
    clock.Advance(std::chrono::seconds(1));
    EXPECT_TRUE(claims.IsExpired());
    EXPECT_TRUE(ClaimsOf("{}").IsExpired());
}

TEST(PendingAttemptInfo, SummarisesEventsAndTokens)
{
    const auto info = PendingAttemptInfo::Of({
        .AccessToken = "garbled",
        .RefreshToken = TokenWith(R"({"exp": 253402300799})"),
        .Events = {{.ScenarioId = "B"}, {}, {.ScenarioId = "A"}, {.ScenarioId = "B"}},
    });
    // Events without a scenario count too, but add no id. The ids keep the order of first
    // appearance, without repeats.
    EXPECT_EQ(info.EventCount, 4);
    EXPECT_EQ(info.ScenarioIds, "B,A");
    // A token that cannot be decoded counts as expired.
    EXPECT_TRUE(info.AccessTokenExpired);
    EXPECT_FALSE(info.RefreshTokenExpired);
}

} // namespace
} // namespace ViviruZI::Testing
