/*
 * Signs in to a test platform by login code, demo, application credential and emailed code, and
 * checks what the shared token holder, session and storage contain afterwards. Faults placed on
 * the server play the refusals, the hangs and the malformed answers. Calls return tasks, so a test
 * can start one, change the state under it and only then await it. Signing in again replaces the
 * previous user's tokens without a sign-out in between, and several tests rely on that.
 */
#include "Core/Files/Files.h"
#include "Platform/Internal/SecretMask.h"
#include "Platform/Support/PlatformFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

struct SignInTest : PlatformFixture {
    /// Starts a refresh that the platform answers only when its faults are cleared.
    Task<Result<>> StartSlowRefresh()
    {
        // Drops the earlier requests, because the wait below would otherwise be satisfied at once
        // by a previous refresh.
        Server.Delete("requests");
        Fail("RefreshToken", R"("type": "hang")");
        auto refresh = Auth->RefreshTokenAsync();
        // Returns only when the platform has received the request, so whatever the test does next
        // falls between the request and its answer.
        Loop.RunUntil([&] { return !Requests("RefreshToken").empty(); });
        return refresh;
    }
};

TEST_F(SignInTest, ALoginCodeIsExchangedForTheUser)
{
    std::vector<bool> changes;
    const auto listening = Auth->UserContextChanged.Subscribe([&](bool hasUser) { changes.push_back(hasUser); });

    const AuthInfo sam = SignIn("700001");
    // ElementsAre fixes both the order and the number: the code is exchanged first, and the user
    // is loaded only once the login session has given a token.
    EXPECT_THAT(Operations(),
                ElementsAre("CreateTokenWithCode", "CurrentSession", "CreateTokenWithLoginSession", "CurrentUser"));
    EXPECT_TRUE(sam.RequiresTermsAcceptance);
    EXPECT_EQ(Session->AccessMode(), AccessMode::Permanent);
    // One sign-in raises one event, although two tokens are created on the way.
    EXPECT_THAT(changes, ElementsAre(true));
    // The address is personal: what an operator reads tells users apart by a masked form of it. (Debug lines hold
    // the answers' bodies.)
    ASSERT_TRUE(sam.User && !sam.User->Email.empty());
    EXPECT_TRUE(Logs.Contains("[ViviruZI][INFO] Loaded user: " + MaskEmail(sam.User->Email)));
    for (const auto level : {Log::Level::Info, Log::Level::Warning, Log::Level::Error})
        for (const auto& line : Logs.Lines(level))
            EXPECT_THAT(line, Not(HasSubstr(sam.User->Email)));

    // The results are read back from the session, so both calls have to update the user held there
    // and not only the one on the platform.
    EXPECT_TRUE(Await(Auth->AcceptTermsAsync()).IsSuccess);
    EXPECT_TRUE(Await(Auth->UpdateProfileAsync("Samira", "Okafor")).IsSuccess);
    EXPECT_EQ(Session->User()->FirstName, "Samira");
    EXPECT_TRUE(Session->User()->HasAcceptedTermsOfUse);
}

TEST_F(SignInTest, LaunchedAndAnonymousSessionsAreTemporary)
{
    for (const auto& [code, type] :
         {std::pair("700003", SessionType::Anonymous), std::pair("700002", SessionType::Lms)}) {
        EXPECT_EQ(SignIn(code).SessionType, type);
        EXPECT_EQ(Session->AccessMode(), AccessMode::Temporary);
        EXPECT_EQ(Session->Session()->SessionType, type);
    }
    // Closes the session of the last pair, the Lms one. The event travels as upper-case text.
    EXPECT_TRUE(Await(Auth->UpdateSessionAsync(SessionEvent::Close)).IsSuccess);
    EXPECT_EQ(Requests("UpdateSession").at(0)["variables"]["eventString"].ToText(), "CLOSE");
}

TEST_F(SignInTest, TheDemoAndTheApplicationCredentialSignIn)
{
    EXPECT_TRUE(Await(Auth->AuthenticateWithDemoAsync()).IsSuccess);
    EXPECT_TRUE(Tokens->Claims()->IsDemo);

    // The platform refuses a nonce that it has seen.
    for (int time = 0; time < 2; ++time)
        EXPECT_TRUE(Await(Auth->AuthenticateWithAppCredentialAsync()).Value.RequiresTermsAcceptance);
    EXPECT_EQ(Tokens->LastSource(), "app");
}

TEST_F(SignInTest, TheCodeFromAnEmailSignsIn)
{
    EXPECT_TRUE(Await(Auth->RequestLoginByEmailAsync("mei@example.com", "EN")).IsSuccess);
    // Takes the code from the platform's outbox, as a user would take it from the mail, and signs
    // in with it like any other code.
    EXPECT_EQ(SignIn(JsonValue::Parse(Server.Get("outbox")).AsArray().at(0)["code"].ToText()).User->FirstName, "Mei");
}

TEST_F(SignInTest, ARefusedOrCancelledSignInChangesNothing)
{
    SignIn();
    // Kept for comparison after three failures of different kinds: a refused code, a cancelled
    // call and an answer without a token.
    const std::string token = Tokens->GetAccessToken();
    EXPECT_THAT(Await(Auth->AuthenticateWithCodeAsync("000000")).Error, testing::EndsWith("]"));

    CancellationTokenSource source;
    const auto cancelled = Auth->AuthenticateWithDemoAsync(source.Token());
    source.Cancel();
    // A cancelled sign-in ends in a failed result and not in an exception, so callers handle it
    // like any other failure.
    EXPECT_THAT(Await(cancelled).Error, StartsWith("Authentication failed: "));

    // The answer is well formed but its token is null. It has to be rejected before it replaces
    // the token that is held.
    Fail("CreateTokenWithApp", R"("type": "body", "body": {"data": {"createToken": null}})");
    EXPECT_EQ(Await(Auth->AuthenticateWithAppCredentialAsync()).Error,
              "Authentication failed: Access token cannot be null or empty");
    EXPECT_EQ(Tokens->GetAccessToken(), token);
}

TEST_F(SignInTest, TheCachedUserServesOnlyTheirOwnToken)
{
    SignIn();
    Fail("CurrentUser", R"("type": "status")");
    EXPECT_EQ(Await(Auth->LoadCurrentUserAsync()).Value.FirstName, "Robin");

    // The sign-in itself succeeds, but its user cannot be loaded because the fault still stands.
    // The cache holds Robin, who belongs to the previous token, so no user is returned.
    EXPECT_EQ(SignIn("700001").User, std::nullopt);
    EXPECT_EQ(Await(Auth->LoadCurrentUserAsync()).Error, "No network and no cached user data");
}

TEST_F(SignInTest, ALateRefreshNeitherUndoesASignOutNorReplacesTheNextUser)
{
    SignIn();
    auto refresh = StartSlowRefresh();
    // Signs out while the refresh is unanswered. The tokens that arrive later must be dropped both
    // in memory and in storage.
    Tokens->Clear();
    Server.Delete("faults");
    EXPECT_FALSE(Await(refresh).IsSuccess);
    EXPECT_EQ(Tokens->GetAccessToken(), "");
    EXPECT_FALSE(TokenStorage->HasTokens());

    SignIn();
    refresh = StartSlowRefresh();
    // Here another user has signed in by the time the answer comes. User 2 has to remain, and the
    // late refresh reports failure to its caller.
    SignIn("700001");
    Server.Delete("faults");
    EXPECT_FALSE(Await(refresh).IsSuccess);
    EXPECT_EQ(Tokens->Claims()->UserId, "2");
}

TEST_F(SignInTest, OverlappingRefreshesOfOneSignInAllSucceed)
{
    SignIn();
    // Not awaited yet, so that the second refresh overlaps it. Both belong to the same sign-in, so
    // neither may be discarded as a late answer.
    const auto first = Auth->RefreshTokenAsync();
    EXPECT_TRUE(Await(Auth->RefreshTokenAsync()).IsSuccess);
    EXPECT_TRUE(Await(first).IsSuccess);
}

TEST_F(SignInTest, TheDeviceGrantStandsInForARefreshUnlessAUserIsSignedIn)
{
    SignIn("700006");
    Fail("RefreshToken", R"("type": "status")");
    EXPECT_TRUE(Await(Auth->RefreshTokenAsync()).IsSuccess);
    EXPECT_EQ(Tokens->LastSource(), "device-fallback");

    // The refresh fault is still in place. Falling back to the device grant now would replace the
    // user by the device, so the refresh fails instead.
    SignIn();
    EXPECT_EQ(Await(Auth->RefreshTokenAsync()).Error,
              "Token refresh failed (DEVICE fallback skipped to preserve user session)");
}

TEST_F(SignInTest, NoCredentialIsLeftInAFileOrInTheLog)
{
    std::vector<std::string> secrets{"local-secret", "700006"};
    // Must run after each sign-in, because the next one replaces both tokens.
    const auto noteTokens = [&] {
        secrets.insert(secrets.end(), {Tokens->GetAccessToken(), Tokens->GetRefreshToken()});
    };
    Await(Auth->AuthenticateWithAppCredentialAsync());
    noteTokens();
    SignIn("700006");
    noteTokens();
    secrets.push_back(ThisDevice->VerificationCode);

    const JsonValue code =
        Admin("codes", R"({"type": "DEVICE_REGISTRATION", "confirmationRequired": true, "expiresInSeconds": 60})");
    // Nobody confirms this registration, so it stays pending and its credentials can be read back
    // from storage below.
    AwaitSkippingWaits(Auth->AuthenticateWithCodeAsync(code["longCode"].ToText()));
    const PendingRegistration pending = Await(Storage->LoadPendingRegistrationsAsync()).at(0);
    secrets.insert(secrets.end(),
                   {code["longCode"].ToText(), pending.VerificationCode, pending.AccessToken, pending.RefreshToken});

    SignIn();
    noteTokens();
    secrets.push_back(Await(Auth->CreateSessionAsync()).Value);
    // Saves a refresh token that is already in the list, so that the search below also covers the
    // file of pending attempts.
    Await(Storage->SavePendingAttemptsJsonAsync(Tokens->GetRefreshToken()));

    std::string traces = Logs.Text();
    // Proves that the log holds masked requests. With an empty log the search below would pass
    // without showing anything.
    ASSERT_THAT(traces, testing::HasSubstr(R"("launchCode":"***")"));
    for (const auto& file : Files::ListFilesRecursively(Temp.Path()))
        traces += Files::ReadAll(file);
    // An empty secret would be found at position 0 and fail, so the loop also proves that each
    // credential was really obtained.
    for (const std::string& secret : secrets)
        EXPECT_EQ(traces.find(secret), traces.npos) << secret;
}

} // namespace
} // namespace ViviruZI::Testing
