/*
 * Checks how the GraphQL client sorts failures, when it refreshes its token and what it logs, and
 * how secrets are masked in text. The client tests plan faults for the CurrentUser query on the
 * test server, ask for the user and then read the result, the log or the list of operations
 * received. That list also holds earlier requests, so it is cleared before a sequence is compared.
 */
#include "Core/Http/Routes.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Auth/AuthResponses.h"
#include "Platform/Internal/SecretMask.h"
#include "Platform/Support/PlatformFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;

struct GraphQLClientTest : PlatformFixture {
    // Goes through the path that needs a token, so without SignIn it fails before it reaches the
    // server.
    Result<UserResponse> AskForUser() { return Await(Api->ExecuteWithAuthAsync<UserResponse>(Queries::CurrentUser)); }
};

TEST_F(GraphQLClientTest, GivesEachFailureItsKindAndATextForTheLog)
{
    EXPECT_EQ(AskForUser().Error, "No access token available");
    SignIn();
    // Texts are compared by their beginning, since a parser's own words may follow. The kinds part
    // an answer that has data of the wrong shape, Unreadable, from one that is no GraphQL answer
    // at all, NotGraphQL: a web page, an empty body, or an object with neither data nor any error.
    // Errors win over data when both are there, and an error without a message becomes "GraphQL
    // error". 401 is missing here because it leads to a second request.
    const struct {
        const char* Fault;
        const char* Text;
        FailureKind Kind;
    } cases[] = {
        {R"("type": "status", "status": 503)", "HTTP 503: Service Unavailable", FailureKind::ServerError},
        {R"("type": "status", "status": 403)", "HTTP 403: Forbidden", FailureKind::Forbidden},
        {R"("type": "status", "status": 404)", "HTTP 404: Not Found", FailureKind::NotFound},
        {R"("type": "status", "status": 400)", "HTTP 400: Bad Request", FailureKind::Rejected},
        {R"("type": "redirect", "location": "https://portal.invalid/")",
         "HTTP 307: Temporary Redirect to https://portal.invalid/, which is not followed", FailureKind::Redirected},
        {R"("type": "error", "message": "No", "code": "VALIDATION_FAILED")", "No [VALIDATION_FAILED]",
         FailureKind::Refused},
        {R"("type": "body", "body": {"errors": [{"extensions": {"code": ""}}], "data": {}})", "GraphQL error",
         FailureKind::Refused},
        {R"("type": "body", "body": {"data": null})", "Failed to deserialize to UserResponse", FailureKind::Unreadable},
        {R"("type": "body", "body": {"data": {"currentUser": []}})",
         "Failed to parse response: ", FailureKind::Unreadable},
        // A network's sign-in page, which answers in the platform's place.
        {R"("type": "body", "body": "<html><body>Welcome to the hotel</body></html>")",
         "Failed to parse response: ", FailureKind::NotGraphQL},
        {R"("type": "body", "body": {"errors": []})", "Invalid GraphQL response: missing data",
         FailureKind::NotGraphQL},
        {R"("type": "empty")", "Failed to parse response: ", FailureKind::NotGraphQL},
        {R"("type": "truncate")", "Request failed: no answer from the server", FailureKind::NoAnswer},
    };
    for (const auto& [fault, text, kind] : cases) {
        // Planned for one request, so no fault is left over for the next case.
        Fail("CurrentUser", fault, 1);
        const auto result = AskForUser();
        EXPECT_THAT(result.Error, testing::StartsWith(text)) << fault;
        EXPECT_EQ(result.Kind, kind) << fault;
    }
}

TEST_F(GraphQLClientTest, SaysSoWhenThePlatformsAddressIsNotFound)
{
    // A reserved name, which resolves nowhere.
    const auto nowhere = std::make_shared<GraphQLClient>(Http, "https://nowhere.invalid/graphql", false);
    const auto result = Await(nowhere->ExecuteAsync<UserResponse>(Queries::CurrentUser));
    // Without a route to the outside, name resolution cannot tell that the name does not exist, so
    // the failure stays a general one.
    EXPECT_EQ(result.Error, HasDefaultRoute() ? "Request failed: The server's address was not found"
                                              : "Request failed: no answer from the server");
    EXPECT_EQ(result.Kind, HasDefaultRoute() ? FailureKind::AddressNotFound : FailureKind::NoAnswer);
}

TEST_F(GraphQLClientTest, EveryThirdFailureInARowIsAnError)
{
    SignIn();
    // Five failures in all, with a success after the second and after the last. The third in a row
    // in the second round is the error; the other four are warnings.
    for (const int failures : {2, 3}) {
        Fail("CurrentUser", R"("type": "status")", failures);
        // Ends by itself, because the fault is used up after the planned number of requests.
        while (!AskForUser().IsSuccess) {
        }
    }
    EXPECT_EQ(Logs.Warnings().size(), 4u);
    EXPECT_THAT(Logs.Errors(), ElementsAre(testing::EndsWith("(repeated 3x)")));
}

TEST_F(GraphQLClientTest, RefreshesFiveMinutesBeforeTheTokenExpires)
{
    SignIn();
    // 54 and 56 minutes after signing in lie on either side of the moment at which the refresh
    // falls due.
    Loop.Advance(54min);
    EXPECT_TRUE(AskForUser().IsSuccess);
    EXPECT_TRUE(Requests("RefreshToken").empty());

    Loop.Advance(2min);
    Server.Delete("requests");
    EXPECT_TRUE(AskForUser().IsSuccess);
    // The refresh goes ahead of the query, so the old token is not sent again.
    EXPECT_THAT(Operations(), ElementsAre("RefreshToken", "CurrentUser"));
}

TEST_F(GraphQLClientTest, SendsOnceMoreAfterA401)
{
    SignIn();
    // The client still takes its token for valid, so it learns of the revocation from the 401,
    // refreshes and repeats the query.
    Admin("tokens/revoke");
    Server.Delete("requests");
    EXPECT_TRUE(AskForUser().IsSuccess);
    EXPECT_THAT(Operations(), ElementsAre("CurrentUser", "RefreshToken", "CurrentUser"));

    // This 401 has no count and comes back after the refresh too. The client must then give up
    // instead of refreshing in a loop.
    Fail("CurrentUser", R"("type": "status", "status": 401)");
    Server.Delete("requests");
    EXPECT_EQ(AskForUser().Error, "HTTP 401: Unauthorized");
    EXPECT_THAT(Operations(), ElementsAre("CurrentUser", "RefreshToken", "CurrentUser"));

    // Only the status counts: the platform's words may hold the same digits.
    Server.Delete("faults");
    Fail("CurrentUser", R"("type": "error", "message": "Course 401 is closed")", 1);
    Server.Delete("requests");
    EXPECT_EQ(AskForUser().Kind, FailureKind::Refused);
    EXPECT_THAT(Operations(), ElementsAre("CurrentUser"));
}

TEST(SecretMask, HidesSecretStringsAndNothingElse)
{
    // Covers an escaped quote inside a value, which must not end it, and an empty secret, which is
    // masked like a full one. Null stays, as do the key "tokens" and "token" as a value, because
    // the whole key has to match. A body cut off inside a secret is masked up to its end and gets
    // a closing quote. The value of a million characters would exhaust the stack of a matcher that
    // recurses for each one.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"accessToken" : "a\"b","id":"7"})", R"({"accessToken" : "***","id":"7"})"},
        {R"({"launchCode":"1","verificationCode":"2"})", R"({"launchCode":"***","verificationCode":"***"})"},
        {R"({"password":"p","appSecret":""})", R"({"password":"***","appSecret":"***"})"},
        {R"({"token":null,"tokens":"x","kind":"token"})", R"({"token":null,"tokens":"x","kind":"token"})"},
        {R"({"token":"cut of\)", R"({"token":"***")"},
        {R"({"token":")" + std::string(1'000'000, 'x') + R"("})", R"({"token":"***"})"},
    };
    for (const auto& [body, masked] : cases)
        EXPECT_EQ(RedactSecrets(body), masked);
}

TEST(SecretMask, AnAddressKeepsItsFirstCharacterAndItsDomain)
{
    const std::pair<std::string, std::string> cases[] = {
        {"robin@example.com", "r***@example.com"},
        {"a.b@c@example.com", "a***@example.com"},
        {"@example.com", "***@example.com"},
        {"not an address", "***"},
    };
    for (const auto& [address, masked] : cases)
        EXPECT_EQ(MaskEmail(address), masked) << address;
}

} // namespace
} // namespace ViviruZI::Testing
