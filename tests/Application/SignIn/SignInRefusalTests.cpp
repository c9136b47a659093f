#include "Application/Presentation/Screens/SignIn/SignInRefusal.h"

#include <gtest/gtest.h>

#include <set>

namespace ViviruZI::Application {
namespace {

TEST(SignInRefusal, TheFailuresTextTellsARefusedCodeFromAPlatformThatFailed)
{
    const struct {
        const char* Error;
        SignInRefusal Expected;
    } cases[] = {
        {"[INVALID_CODE] The code is not valid", SignInRefusal::WrongCode},
        {"HTTP 401: Unauthorized", SignInRefusal::WrongCode},
        {"[RATE_LIMIT_EXCEEDED] Slow down", SignInRefusal::TooManyAttempts},
        {"HTTP 500: Internal Server Error", SignInRefusal::PlatformError},
        {"HTTP 503: Service Unavailable", SignInRefusal::PlatformError},
        {"HTTP 5000: nonsense", SignInRefusal::WrongCode},
        {"HTTP 404: Not Found", SignInRefusal::PlatformNotHere},
        {"Request failed: no answer from the server", SignInRefusal::PlatformSilent},
        {"Request failed: Connection refused", SignInRefusal::PlatformSilent},
        {"Request failed: The server's address was not found", SignInRefusal::AddressNotFound},
        // A code that the platform refuses may quote anything; only the client's own markers count.
        {"[INVALID_CODE] not HTTP 500", SignInRefusal::WrongCode},
    };
    for (const auto& [error, expected] : cases)
        EXPECT_EQ(RefusalOf(error), expected) << error;

    std::set<std::string> texts;
    for (const auto refusal :
         {SignInRefusal::WrongCode, SignInRefusal::TooManyAttempts, SignInRefusal::PlatformError,
          SignInRefusal::PlatformSilent, SignInRefusal::PlatformNotHere, SignInRefusal::AddressNotFound})
        texts.insert(NotificationOf(refusal));
    EXPECT_EQ(texts.size(), 6u) << "each says what happened in words of its own";
}

} // namespace
} // namespace ViviruZI::Application
