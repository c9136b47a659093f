/*
 * Checks how a failed sign-in is sorted into a refusal and that the refusals have different
 * messages. The failure's kind decides, with one split inside Refused: the rate-limit code in the
 * text turns a wrong code into too many attempts.
 */
#include "Application/Presentation/Screens/SignIn/SignInRefusal.h"

#include <gtest/gtest.h>

#include <set>

namespace ViviruZI::Application {
namespace {

// The last two rows guard against matching on text. A refusal that quotes "HTTP 500" stays
// WrongCode, and a server error carrying the rate-limit code stays PlatformError, although the
// same code under Refused gives TooManyAttempts.
TEST(SignInRefusal, TheFailuresKindTellsARefusedCodeFromAPlatformThatFailedOrWasNotThere)
{
    const struct {
        FailureKind Kind;
        const char* Error;
        SignInRefusal Expected;
    } cases[] = {
        {FailureKind::Refused, "The code is not valid [INVALID_CODE]", SignInRefusal::WrongCode},
        {FailureKind::Unauthorized, "HTTP 401: Unauthorized", SignInRefusal::WrongCode},
        {FailureKind::Refused, "Slow down [RATE_LIMIT_EXCEEDED]", SignInRefusal::TooManyAttempts},
        {FailureKind::ServerError, "HTTP 503: Service Unavailable", SignInRefusal::PlatformError},
        {FailureKind::Unreadable, "Failed to deserialize to TokenResponse", SignInRefusal::PlatformError},
        {FailureKind::NotFound, "HTTP 404: Not Found", SignInRefusal::PlatformNotHere},
        {FailureKind::NoAnswer, "Request failed: no answer from the server", SignInRefusal::PlatformSilent},
        {FailureKind::AddressNotFound, "Request failed: The server's address was not found",
         SignInRefusal::AddressNotFound},
        {FailureKind::Redirected, "HTTP 307: Temporary Redirect to https://portal/, which is not followed",
         SignInRefusal::NotThePlatform},
        {FailureKind::Forbidden, "HTTP 403: Forbidden", SignInRefusal::NotThePlatform},
        {FailureKind::NotGraphQL, "Failed to parse response: <html>", SignInRefusal::NotThePlatform},
        {FailureKind::Other, "Authentication failed: Session data is null", SignInRefusal::SomethingWentWrong},
        // Only the kind counts: a text may quote anything.
        {FailureKind::Refused, "not HTTP 500, nor Request failed:", SignInRefusal::WrongCode},
        {FailureKind::ServerError, "[RATE_LIMIT_EXCEEDED]", SignInRefusal::PlatformError},
    };
    // Prints the error text on a mismatch, which identifies the failing row.
    for (const auto& [kind, error, expected] : cases)
        EXPECT_EQ(RefusalOf(kind, error), expected) << error;

    // A set drops duplicates, so two refusals sharing a message would bring the size below eight.
    // The list is written by hand: a new refusal has to be added here and to the count.
    std::set<std::string> texts;
    for (const auto refusal :
         {SignInRefusal::WrongCode, SignInRefusal::TooManyAttempts, SignInRefusal::PlatformError,
          SignInRefusal::PlatformSilent, SignInRefusal::PlatformNotHere, SignInRefusal::AddressNotFound,
          SignInRefusal::NotThePlatform, SignInRefusal::SomethingWentWrong})
        texts.insert(NotificationOf(refusal));
    EXPECT_EQ(texts.size(), 8u) << "each says what happened in words of its own";
}

} // namespace
} // namespace ViviruZI::Application
