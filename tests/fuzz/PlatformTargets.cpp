/*
 * Feeds inputs to the code that reads scenarios, the platform's answers, remote commands and
 * tokens. Each target hands over the raw text and lets only the expected refusals pass, so another
 * exception escapes and is reported by libFuzzer. Records that were accepted are also written and
 * read again.
 */
#include "Core/Json/Json.h"
#include "Core/Support/TestLoop.h"
#include "Data/Account/ClientData.h"
#include "Data/Account/JwtDecoder.h"
#include "Data/Content/CourseData.h"
#include "Data/Content/ScenarioSummary.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Data/Remote/RemoteCommand.h"
#include "Data/Roleplay/RoleplayAttempt.h"
#include "Platform/Auth/AuthResponses.h"
#include "Platform/Internal/GraphQLClient.h"
#include "Targets.h"

#include <openssl/evp.h>

namespace ViviruZI::Fuzz {
namespace {

// Reports success whatever is asked, so the input gets past the status check and reaches the
// parser.
struct FixedAnswer : IHttpClient {
    Task<HttpResponse> SendAsync(HttpRequest, CancellationToken) override
    {
        return FromResult(HttpResponse{.IsSuccess = true, .StatusCode = 200, .Body = Body});
    }

    std::string Body;
};

/// The records of the platform's answers, side by side.
struct AnyData {
    TokenData Tokens;
    std::optional<SessionData> Session;
    std::optional<UserData> User;
    std::optional<DeviceData> Device;
    std::optional<RoleplayAttemptRef> Roleplay;
    std::vector<ClientData> Clients;
    std::vector<CourseData> Courses;
    std::vector<ScenarioSummary> Scenarios;

    // Gives each record a field of its own, so a single answer can exercise them all.
    static JsonMembers<AnyData> JsonTable()
    {
        return {{"createToken", &AnyData::Tokens}, {"currentSession", &AnyData::Session},
                {"currentUser", &AnyData::User},   {"currentDevice", &AnyData::Device},
                {"roleplay", &AnyData::Roleplay},  {"clients", &AnyData::Clients},
                {"courses", &AnyData::Courses},    {"scenarios", &AnyData::Scenarios}};
    }
};

/// What was accepted is stored, and must be readable at the next start.
template <class Record>
void RequireStorable(const Record& record)
{
    // The result is dropped: what counts is that reading does not throw, and nothing here would
    // catch it.
    Json::Read<Record>(Json::Write(record));
}

std::string Base64(const std::string& bytes)
{
    // Base64 turns 3 bytes into 4 characters, rounded up, and the function adds a zero byte. One
    // byte needs 5 places and gets 6; none needs 1 and gets 4.
    std::vector<unsigned char> text(bytes.size() * 2 + 4);
    const int length = EVP_EncodeBlock(text.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // The returned length leaves out that closing zero byte.
    return {text.begin(), text.begin() + length};
}

} // namespace

void Scenario(const std::string& input)
{
    const auto scenario = Json::TryRead<ScenarioData>(input);
    if (!scenario)
        return;
    RequireStorable(*scenario);
    try {
        // The size is chosen by the input's length, so both are tried and a failing input fails
        // again when replayed.
        ScenarioConverter::Convert(*scenario, input.size() % 2 ? MediaSize::Normal : MediaSize::High, "#FF6B35");
    } catch (const std::invalid_argument&) {
    }
}

void Answers(const std::string& input)
{
    Testing::TestLoop loop;
    const auto http = std::make_shared<FixedAnswer>();
    http->Body = input;
    const auto client = std::make_shared<Platform::GraphQLClient>(http, "http://localhost/graphql");
    if (const auto answer = loop.Await(client->ExecuteAsync<AnyData>("query Any")); answer.IsSuccess)
        RequireStorable(answer.Value);
    try {
        // The same text is tried as a remote command too, whether or not it was a valid answer.
        ReadRemoteCommand(input);
    } catch (const JsonError&) {
    }
}

void Tokens(const std::string& input)
{
    JwtDecoder::Decode(input);
    // Random bytes seldom form a token of three parts. Wrapping the input as the middle one lets
    // changes reach the reading of the claims.
    JwtDecoder::Decode("e30." + Base64(input) + ".c2ln");
}

} // namespace ViviruZI::Fuzz
