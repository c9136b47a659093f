#include "journeys/Journey.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

using testing::IsEmpty;

/// A platform that points its answers at another server, which keeps whatever reaches it.
class RedirectingPlatform : public Journey {
protected:
    void Redirect(std::string_view operation, int status) const
    {
        _platform.Post("faults",
                       fmt::format(R"({{"operation": "{}", "type": "redirect", "status": {}, "location": "{}"}})",
                                   operation, status, _elsewhere.ApiUrl()));
    }

    LocalPlatform _elsewhere;
};

TEST_F(RedirectingPlatform, GetsNoSignInRefreshOrRunSentElsewhere)
{
    ExpectErrorsAbout("Redirect to " + _elsewhere.ApiUrl());
    Start();
    Redirect("CreateTokenWithCode", 307);
    EnterCode("123456");
    Do("wait-log HTTP 307: Temporary Redirect to " + _elsewhere.ApiUrl());
    _platform.Delete("faults");

    Start();
    SignIn();
    OpenScenario();
    Download();
    Redirect("RecordAttempt", 308);
    Redirect("RefreshToken", 307);
    Play();
    Do("wait-log Pending attempt submission failed (Transient): HTTP 308: Permanent Redirect to " +
       _elsewhere.ApiUrl());
    Do("wait-log Pending attempt token refresh returned no token: HTTP 307: Temporary Redirect to " +
       _elsewhere.ApiUrl());

    EXPECT_EQ(_elsewhere.Get("requests"), "[]");
    EXPECT_THAT(Admin("attempts").AsArray(), IsEmpty());
    _platform.Delete("faults");
    Do("pause\n resume");
    WaitForAttempts(1);
}

} // namespace
} // namespace ViviruZI::Testing
