/*
 * Plays a role-play attempt through the service against a local platform that serves the single
 * role-play with id 5. The fixture signs in before each test, because the service shares the
 * fixture's signed-in API client. One test follows an attempt from availability to its stars, and
 * the other separates expected refusals from faults by what reaches the error log.
 */
#include "Platform/Roleplay/RoleplayService.h"

#include "Platform/Support/PlatformFixture.h"
#include "Platform/Support/Runs.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;

// RoleplayContent is the first base, so its folder is written before PlatformFixture starts a
// server on it.
struct RoleplayServiceTest : RoleplayContent, PlatformFixture {
    RoleplayServiceTest() : PlatformFixture(Folder.Path()) { SignIn(); }
    std::shared_ptr<RoleplayService> Roleplay = std::make_shared<RoleplayService>(Api);
};

TEST_F(RoleplayServiceTest, RunsFromAvailabilityToVerdict)
{
    EXPECT_TRUE(Await(Roleplay->GetAvailabilityAsync("5")).Value.Available);
    const auto start = Await(Roleplay->StartAttemptAsync("5", " nl "));
    ASSERT_TRUE(start.IsSuccess) << start.Error;
    EXPECT_FALSE(Logs.Contains(start.Value.SessionToken));
    const JsonValue sent = Requests("StartRoleplayAttempt").at(0)["variables"];
    EXPECT_EQ(sent["locale"].ToText(), "NL");
    EXPECT_THAT(sent["startedAt"].ToText(), testing::MatchesRegex("[0-9-]{10}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2}"));

    const std::string attempt = start.Value.AttemptId();
    // As the avatar service tells of it: the judge scores no conversation in which the trainee never spoke.
    Admin("roleplay-attempts/" + attempt + "/trainee-turns", "{}");
    EXPECT_TRUE(Await(Roleplay->EndAttemptAsync(attempt, RoleplayEndReason::TimeUp)).IsSuccess);
    EXPECT_TRUE(Await(Roleplay->GetResultAsync(attempt)).IsSuccess);
    EXPECT_EQ(Await(Roleplay->GetResultAsync(attempt)).Value.Stars, 2);
}

TEST_F(RoleplayServiceTest, OnlyAFaultOfThePlatformIsLoggedAsAnError)
{
    // A token that is already cancelled ends the call with an exception, not with a failed result.
    CancellationTokenSource source;
    source.Cancel();
    EXPECT_THROW(Await(Roleplay->StartAttemptAsync("5", "", source.Token())), OperationCanceled);

    Admin("settings", R"({"roleplayUnavailable": "CONCURRENCY"})");
    EXPECT_FALSE(Await(Roleplay->StartAttemptAsync("5", "  ")).IsSuccess);
    EXPECT_TRUE(Logs.Contains("startRoleplayAttempt refused (Busy)"));
    EXPECT_THAT(Logs.Errors(), testing::IsEmpty());

    Admin("settings", R"({"roleplayUnavailable": "FAULT"})");
    EXPECT_FALSE(Await(Roleplay->StartAttemptAsync("5", "")).IsSuccess);
    // Nothing had been logged as an error before this, so the one entry belongs to the fault.
    EXPECT_EQ(Logs.Errors().size(), 1u);
}

} // namespace
} // namespace ViviruZI::Testing
