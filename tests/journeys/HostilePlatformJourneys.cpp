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

    /// Trusted as the platform is: a redirect from https to plain http is never followed anyway, so only the player's
    /// refusal to follow any keeps what it sends from reaching this one.
    LocalPlatform _elsewhere{{}, LocalPlatform::Certificates()};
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

/// A group device whose refresh is refused falls back on the grant that its own verification code earns, and that
/// code goes nowhere but the platform's address.
TEST_F(RedirectingPlatform, GetsNoDeviceGrantSentElsewhere)
{
    ExpectErrorsAbout("Redirect to " + _elsewhere.ApiUrl());
    ExpectErrorsAbout("Token refresh failed");
    Start();
    EnterCode("700004");
    Do("click #continue-button\n wait #users-container");
    _platform.Post("tokens/revoke");
    Redirect("RefreshToken", 307);
    Redirect("CreateTokenWithDevice", 308);

    Start();
    Do("wait-log Token refresh failed: HTTP 307: Temporary Redirect to " + _elsewhere.ApiUrl());
    Do("wait-log DEVICE grant fallback failed: HTTP 308: Permanent Redirect to " + _elsewhere.ApiUrl());
    // The device check at start-up fails the same way, and the group panel comes from what was kept of the device.
    Do("wait-log Device check failed — keeping verificationCode for retry: HTTP 308\n wait #users-container");
    EXPECT_EQ(_elsewhere.Get("requests"), "[]");
}

/// A platform that records each run half a minute before it answers.
class SlowPlatform : public Journey {
protected:
    long SentRuns() const
    {
        const auto requests = Admin("requests");
        return std::ranges::count_if(
            requests.AsArray(), [](const auto& request) { return request["operation"].ToText() == "RecordAttempt"; });
    }

    /// The platform records the run and breaks the connection `milliseconds` later, and the player says `noticed`.
    void SendARunWhoseAnswerIsLost(int milliseconds, std::string_view noticed)
    {
        Start();
        SignIn();
        OpenScenario();
        Download();
        _platform.Post("faults",
                       fmt::format(R"({{"operation": "RecordAttempt", "type": "drop-answer", "milliseconds": {}}})",
                                   milliseconds));
        Play();
        LeaveRun();
        Do(fmt::format("wait-log {}\n wait-log waits out the 300 s after it was sent", noticed));

        // Neither the retries nor a flush when the application comes back send it again meanwhile.
        Do("sleep 10\n pause\n resume\n sleep 20");
        EXPECT_EQ(SentRuns(), 1);
        EXPECT_EQ(Admin("attempts").AsArray().size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(queueFile));
    }

    const std::filesystem::path queueFile = _home / "data/PendingEvents/pending_attempts.json";
};

TEST_F(SlowPlatform, GetsEachRunOnce)
{
    const auto sentRuns = [&] { return SentRuns(); };
    Start();
    SignIn();
    OpenScenario();
    Download();
    _platform.Post("faults", R"({"operation": "RecordAttempt", "type": "delay", "milliseconds": 30000})");
    Play();
    LeaveRun();
    Do("wait-log No answer to pending attempt\n wait-log The late answer to a pending attempt came: accepted");
    WaitFor([&] { return !std::filesystem::exists(queueFile); });
    EXPECT_EQ(sentRuns(), 1);

    // A flush meanwhile, when the application comes back, sends it no more than the retries do.
    OpenScenario("Yard");
    Download();
    Play("Right");
    Do("wait-log No answer to pending attempt\n pause\n resume");
    Do("wait-log The late answer to a pending attempt came: accepted");
    WaitFor([&] { return !std::filesystem::exists(queueFile); });
    EXPECT_EQ(sentRuns(), 2);
    EXPECT_EQ(Admin("attempts").AsArray().size(), 2u);
}

TEST_F(SlowPlatform, WhoseAnswerIsLostGetsARunOnceWhileItMayHaveIt)
{
    ExpectErrorsAbout("Exception submitting pending attempt (kept for retry)");
    SendARunWhoseAnswerIsLost(30000, "No answer to pending attempt");
}

TEST_F(SlowPlatform, WhoseConnectionBreaksAtOnceGetsARunOnceWhileItMayHaveIt)
{
    // Well within the time that a try is given.
    SendARunWhoseAnswerIsLost(100, "was lost; it is held back as if it were late");
}

} // namespace
} // namespace ViviruZI::Testing
