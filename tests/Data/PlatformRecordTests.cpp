/*
 * Checks the JSON forms of records kept on the device or exchanged with the platform, along with
 * the reading of role-play errors and remote commands and the default header of a JSON post.
 * Stored records are compared as whole texts, so key order and written nulls are part of what is
 * tested. The attempt tests run in a fixed Central European zone, because event times are written
 * in local time while the attempt's own time stays in UTC.
 */
#include "Core/Json/Json.h"
#include "Data/Account/DeviceData.h"
#include "Data/Account/SessionData.h"
#include "Data/Attempts/PendingAttempt.h"
#include "Data/Remote/RemoteCommand.h"
#include "Data/Roleplay/RoleplayAttempt.h"
#include "Data/Roleplay/RoleplayErrors.h"
#include "Data/Services/IHttpClient.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

namespace ViviruZI::Testing {
namespace {

TEST(PlatformRecords, ACachedDeviceHoldsEveryKey)
{
    // Read and written back, this must come out the same to the letter. Leaving out a null or
    // moving a member changes the text and fails the test.
    const std::string cached =
        R"({"id":"d","name":null,"clientName":"Acme","registration":"REGISTERED_GROUP","disableDeleteDownload":null,)"
        R"("signOutAfterSleep":false,"groups":[{"id":"g","name":"Day shift","users":[{"id":"u","activated":false,)"
        R"("administrator":true,"anonymous":false,"email":null,"firstName":"Kim","lastName":null,)"
        R"("hasAcceptedTermsOfUse":true}]}],"activeCohortDevice":{"id":"m","status":"IDLE","streamKitSessionId":null,)"
        R"("cohort":{"uuid":"c","name":"Monday","recordingEnabled":true}}})";
    const auto device = Json::Read<DeviceData>(cached);
    EXPECT_TRUE(device.Groups.at(0).Users.at(0).IsAdministrator);
    EXPECT_EQ(Json::Write(device), cached);
}

TEST(PlatformRecords, AnAbsentEnumerationIsItsFirstMemberAndAnUnknownOneFails)
{
    EXPECT_EQ(Json::Read<DeviceData>("{}").Registration, DeviceRegistration::RegisteredTrainee);
    EXPECT_EQ(Json::Read<SessionData>("{}").SessionType, SessionType::Login);
    EXPECT_EQ(Json::Read<SessionData>(R"({"sessionType": "DEVICE_REGISTRATION"})").SessionType,
              SessionType::DeviceRegistration);
    // An unknown name fails the whole record instead of falling back to the first member as an
    // absent one does.
    EXPECT_FALSE(Json::TryRead<SessionData>(R"({"sessionType": "GUEST"})"));
}

// Sets the process's time zone for a test and puts the earlier one back afterwards, so other tests
// in the same run are not affected.
class AttemptInCentralEurope : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string at once, since the pointer from getenv may no longer hold after the
        // setenv below.
        if (const char* zone = std::getenv("TZ"))
            _previous = zone;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library may go on using the old zone until tzset reads the variable again.
        tzset();
    }

    void TearDown() override
    {
        _previous ? setenv("TZ", _previous->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which differs from set to an empty text: the first is undone by
    // unsetenv.
    std::optional<std::string> _previous;
};

TEST_F(AttemptInCentralEurope, IsQueuedInUtcWithEventsInLocalTime)
{
    const DateTime time = DateTime::Parse("2024-03-05T13:07:09.25Z").value();
    // The second event time lies 100 days later, on 13 June, to fall into summer time.
    const PendingAttempt attempt{
        "id",
        "access",
        "refresh",
        false,
        time,
        2,
        {{.Uuid = "e", .ScenarioId = "501", .StartedAt = time, .RecordedAt = time + std::chrono::days(100)}}};
    // The attempt keeps 13:07:09.25 in UTC. Its events lose the fraction and carry the local
    // offset: 14:07:09+01:00 in March and 15:07:09+02:00 in June.
    EXPECT_EQ(Json::Write(attempt),
              R"({"id":"id","accessToken":"access","refreshToken":"refresh","lostReported":false,)"
              R"("createdAt":"2024-03-05T13:07:09.25Z","retryCount":2,"events":[{"uuid":"e","scenarioId":"501",)"
              R"("startedAt":"2024-03-05T14:07:09+01:00","recordedAt":"2024-06-13T15:07:09+02:00","kind":"START",)"
              R"("sceneId":null,"answerId":null,"mode":"TWOD","quality":"LOW","control":"TOUCH",)"
              R"("isVoiceEnabled":false,"isSelectedWithVoice":false,"recordingId":null,"userId":null}],)"
              R"("roleplayEnd":null})");

    // The end of a role-play has no events.
    PendingAttempt end{.Id = "id", .CreatedAt = time, .RoleplayEnd = RoleplayEnding{"7", RoleplayEndReason::TimeUp}};
    const auto stored = Json::Write(end);
    EXPECT_THAT(stored, testing::EndsWith(R"("events":null,"roleplayEnd":{"attemptId":"7","reason":"TIME_UP"}})"));
    // The null list of events reads back as an empty one, so the record equals the one written.
    EXPECT_EQ(Json::Read<PendingAttempt>(stored), end);
}

TEST_F(AttemptInCentralEurope, ReadsAnyEventTimeWithoutFailing)
{
    // A time without an offset is local, so 14:07 in March is 13:07 UTC. What cannot be read, even
    // a value of the wrong type, becomes the earliest time, and so one bad time does not cost the
    // whole event.
    const std::pair<JsonValue, const char*> cases[] = {
        {"2024-03-05T14:07:09.123+01:00", "2024-03-05T13:07:09.123Z"},
        {"2024-03-05T14:07:09Z", "2024-03-05T14:07:09Z"},
        {"2024-03-05 14:07", "2024-03-05T13:07:00Z"},
        {"", "0001-01-01T00:00:00Z"},
        {"yesterday", "0001-01-01T00:00:00Z"},
        {JsonArray(), "0001-01-01T00:00:00Z"},
    };
    for (const auto& [time, utc] : cases)
        EXPECT_EQ(Json::FromValue<EventInputData>(JsonObject{{"recordedAt", time}}).RecordedAt.ToIso8601(), utc)
            << time.Dump();
}

TEST(Roleplay, AStartMayComeWithoutAnAttempt)
{
    // The id arrives as a number and is kept as text.
    EXPECT_EQ(Json::Read<RoleplayStart>(R"({"attempt": {"id": 5}})").AttemptId(), "5");
    EXPECT_EQ(Json::Read<RoleplayStart>("{}").AttemptId(), "");
}

TEST(Roleplay, OnlyAMarkedFailureIsARefusal)
{
    using enum RoleplayRefusal;
    // The marker in brackets makes an error a refusal, and the words before it choose which. A
    // missing slot comes before "cannot be played" when both appear, as in the first case. The
    // marker alone is a Fault; the same words without it are None. Letter case does not matter.
    const std::pair<const char*, RoleplayRefusal> cases[] = {
        {"No slot is free, so it cannot be played [ROLEPLAY_UNAVAILABLE]", Busy},
        {"It CANNOT be played [roleplay_unavailable]", NotAllowed},
        {"[ROLEPLAY_UNAVAILABLE]", Fault},
        {"No slot is free", None},
        {"", None},
    };
    for (const auto& [error, refusal] : cases)
        EXPECT_EQ(RoleplayErrors::Classify(error), refusal) << error;
}

TEST(RemoteCommand, IsReadFromATextEvent)
{
    // Command names match in any letter case, and members may start with a capital or a small
    // letter. When both spellings are there the capital one decides, even if it is unusable: an
    // empty "ScenarioId" gives no command although "scenarioId" has a value, and the text "true"
    // for the flag counts as false. Commands without members ignore their data.
    const std::pair<const char*, std::optional<RemoteCommand>> cases[] = {
        {R"({"name": "StartScenario", "data": {"scenarioId": "7", "recordingEnabled": true}})",
         StartScenarioCommand{"7", true}},
        // Wrongly typed members are no command.
        {R"({"name": "startscenario", "data": {"scenarioId": 7}})", std::nullopt},
        {R"({"name": "startscenario", "data": {"ScenarioId": ["7"]}})", std::nullopt},
        {R"({"name": 5})", std::nullopt},
        {R"({"name": {"ping": true}})", std::nullopt},
        {R"({"name": "startscenario", "data": {"ScenarioId": "a", "scenarioId": "b", "RecordingEnabled": "true", "recordingEnabled": true}})",
         StartScenarioCommand{"a", false}},
        {R"({"name": "startscenario", "data": {"ScenarioId": "", "scenarioId": "b"}})", std::nullopt},
        {R"({"name": "startscenario", "data": "7"})", std::nullopt},
        {R"({"name": "stopscenario", "data": 1})", StopScenarioCommand()},
        {R"({"name": "PING"})", PingCommand()},
        {R"({"name": "reboot"})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, command] : cases)
        EXPECT_TRUE(ReadRemoteCommand(text) == command) << text;
    // An empty text or an unknown command gives nothing, but text that is not JSON, or whose top
    // level is not an object, throws. Callers have to expect both.
    EXPECT_THROW(ReadRemoteCommand("ping"), JsonError);
    EXPECT_THROW(ReadRemoteCommand("[]"), JsonError);
}

TEST(HttpClient, PostsJsonUnlessTheCallerNamesAnotherType)
{
    // Stands in for a real client by keeping the last request and answering at once. The request
    // is therefore there to check right after the call, without a loop to run.
    struct Recorder : IHttpClient {
        Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken) override
        {
            Last = std::move(request);
            return FromResult(HttpResponse());
        }
        HttpRequest Last;
    } client;

    client.PostJsonAsync("url", "{}", {}, {}).Forget();
    // FieldsAre compares the members in the order of their declaration, so a member added to the
    // request or moved within it has to be followed here.
    EXPECT_THAT(client.Last,
                testing::FieldsAre("url", HttpMethod::Post, "{}", HttpHeaders{{"Content-Type", "application/json"}},
                                   std::chrono::seconds(30)));
    client.PostJsonAsync("url", "{}", {{"Content-Type", "text/plain"}}, {}).Forget();
    // The caller's type replaces the JSON one; the headers must not hold both.
    EXPECT_EQ(client.Last.Headers, (HttpHeaders{{"Content-Type", "text/plain"}}));
}

} // namespace
} // namespace ViviruZI::Testing
