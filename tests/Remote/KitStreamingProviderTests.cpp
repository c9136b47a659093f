/*
 * Drives the streaming provider through a real kit manager against a local HTTPS service, and
 * checks both the provider's own state and what the service recorded. A test enrols a device,
 * initializes the provider with the cohort token and starts a session; streaming comes after that,
 * and recording after streaming. Faults posted to the service make it refuse, stall or delay later
 * requests, so the place where a test posts one decides which step it hits. The work advances only
 * while the loop is run, through Await or one of the RunUntil helpers.
 */
#include "Remote/KitStreamingProvider.h"

#include "Core/Http/HttpTransport.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

#include <variant>

namespace ViviruZI::Testing {
namespace {

using Remote::KitStreamingProvider;
using StreamKit::CaptureState;
using StreamKit::EnterpriseManager;
using ::testing::ElementsAre;

/// One local platform for the file, over HTTPS as the real service is; each test resets it.
LocalPlatform& Server()
{
    // Built on the first call and kept until the program ends, so devices, faults and logged calls
    // would carry over from one test to the next without the Reset in the fixture's constructor.
    static LocalPlatform server({}, LocalPlatform::Certificates());
    return server;
}

/// A headset enrolled in a class, with the streaming provider over a real kit and the local platform's service.
class KitStreamingProviderTest : public ::testing::Test {
protected:
    KitStreamingProviderTest()
    {
        Server().Reset();
        const auto api = Server().ApiUrl();
        // Cutting at the last slash swaps the final path segment, so that base/api becomes
        // base/stream. Width and Height must also agree with the picture handed over below: 320 ×
        // 180 pixels at four bytes each make its 230,400 bytes.
        Manager = EnterpriseManager::Create({.ServiceUrl = api.substr(0, api.rfind('/')) + "/stream",
                                             .Width = 320,
                                             .Height = 180,
                                             .FramesPerSecond = 30,
                                             .BitrateKbps = 500});
        Provider = std::make_shared<KitStreamingProvider>(Manager, &Manager->Enterprise(), &Manager->Engine());
        // A grey picture, so that the stream has something to carry.
        Manager->ShowPicture(std::make_shared<const std::vector<std::uint8_t>>(320 * 180 * 4, 128));
        Subscriptions +=
            Provider->CommandReceived.Subscribe([this](const RemoteCommand& command) { Commands.push_back(command); });
        Subscriptions += Provider->StateChanged.Subscribe([this](NetState state) { States.push_back(state); });
    }

    ~KitStreamingProviderTest() override
    {
        // The end is started without being awaited, and the loop then runs it down while the
        // fixture's members still exist; they are destroyed only after this body.
        Provider->EndSessionAsync({}).Forget();
        Loop.RunUntilIdle();
    }

    /// A cohort token for this device, as the platform gives it to a member of the class.
    std::pair<std::string, std::string> Enrol(const std::string& hardwareId = "kit-headset")
    {
        // The first token stands for the device alone. Once the device has been put in a cohort,
        // that token authorizes the mutation below, whose reply holds the cohort token that the
        // provider needs. DeviceId is filled in on the way, so the paths built from it work only
        // after this call.
        const auto tokens = JsonValue::Parse(
            Server().Post("tokens", fmt::format(R"({{"userId": null, "hardwareId": "{}"}})", hardwareId)));
        const auto device = JsonValue::Parse(Server().Post(fmt::format("devices/{}/cohort", hardwareId)));
        DeviceId = device["id"].ToText();
        const auto transport = std::make_shared<HttpTransport>();
        HttpRequest call{.Url = Server().ApiUrl(),
                         .Method = HttpMethod::Post,
                         .Body = R"({"query": "mutation { createCohortToken { accessToken } }"})"};
        call.Headers["Content-Type"] = "application/json";
        call.Headers["Authorization"] = "Bearer " + tokens["accessToken"].ToText();
        const auto reply = Loop.Await(transport->Send(call));
        return {JsonValue::Parse(reply.Body)["data"]["createCohortToken"]["accessToken"].ToText(),
                device["activeCohortDevice"]["cohort"]["uuid"].ToText()};
    }

    // Returns the session's id with the session already started. A test that needs to overlap two
    // starts calls Enrol and InitializeAsync itself instead.
    std::string Connect()
    {
        auto [token, cohort] = Enrol();
        Loop.Await(Provider->InitializeAsync(token, cohort, {}));
        return Loop.Await(Provider->StartSessionAsync({}));
    }

    /// Runs in real time, with the stream's clock moving a picture at a time, until the service holds `pictures`.
    void StreamUntil(int pictures)
    {
        Loop.RunUntil(
            [&] {
                // The list may still be empty in the first rounds, so that is checked before the
                // first device is read. The loop's step of 1/30 s matches the 30 pictures a second
                // that the manager is set up for.
                const auto devices = JsonValue::Parse(Server().Get("stream-devices"));
                return !devices.AsArray().empty() && devices[0]["pictures"].AsInt() >= pictures;
            },
            FromSeconds(1.0 / 30));
    }

    JsonArray Recordings() { return JsonValue::Parse(Server().Get("recordings")).AsArray(); }

    /// The calls that reached the service, such as "POST sessions/:s/recording/stop", oldest first.
    static std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        const auto received = JsonValue::Parse(Server().Get("stream-calls"));
        for (const auto& call : received.AsArray())
            calls.push_back(call["call"].ToText());
        return calls;
    }

    /// Runs until the service has been told `call`.
    void RunUntilTold(const std::string& call)
    {
        Loop.RunUntil(
            [&] {
                // Calls() builds a new vector each time, so the search and the end it is compared
                // with must come from one copy.
                const auto calls = Calls();
                return std::ranges::find(calls, call) != calls.end();
            },
            50ms);
    }

    TestLoop Loop;
    LogCapture Logs;
    // Declared before the provider, which is given pointers to parts of it, so that the fixture
    // lets go of the provider first.
    std::shared_ptr<EnterpriseManager> Manager;
    std::shared_ptr<KitStreamingProvider> Provider;
    std::string DeviceId;
    std::vector<RemoteCommand> Commands;
    std::vector<NetState> States;
    // The handlers write to Commands and States through the fixture; being declared last, the
    // subscriptions are destroyed before those two lists.
    Core::Subscriptions Subscriptions;
};

TEST_F(KitStreamingProviderTest, StreamsAndRecordsAndCarriesARecordingOnByItsId)
{
    const std::string sessionId = Connect();
    ASSERT_FALSE(sessionId.empty());
    EXPECT_EQ(Provider->State(), NetState::Connected);

    Loop.Await(Provider->StartStreamingAsync({}));
    EXPECT_TRUE(Provider->IsStreaming());
    Loop.Await(Provider->StartRecordingAsync({}));
    const std::string recordingId = Provider->CurrentRecordingId();
    StreamUntil(20);
    EXPECT_TRUE(Provider->IsProducingVideo());

    Loop.Await(Provider->PauseRecordingAsync({}));
    EXPECT_EQ(Provider->PausedRecordingId(), recordingId);
    // The stream runs on while the recording is paused; only the recording has a gap.
    StreamUntil(40);
    Loop.Await(Provider->ResumeRecordingAsync(recordingId, {}));
    EXPECT_EQ(Provider->CurrentRecordingId(), recordingId);
    StreamUntil(80);
    EXPECT_EQ(Loop.Await(Provider->StopRecordingAsync({})), recordingId);
    Loop.Await(Provider->StopStreamingAsync({}));
    EXPECT_FALSE(Provider->IsStreaming());

    const auto recordings = Recordings();
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_EQ(recordings[0]["id"].ToText(), recordingId);
    // Pause and resume split the one recording into two segments; a resume that began a new
    // recording would have failed the size check above.
    EXPECT_EQ(recordings[0]["segments"].AsInt(), 2);
    // Roughly the first 20 pictures and the 40 after the resume are recorded, near 2 s at 30 a
    // second, so the bound leaves a wide margin for timing.
    EXPECT_GT(recordings[0]["seconds"].AsDouble(), 0.5);
    EXPECT_EQ(recordings[0]["deviceId"].ToText(), DeviceId);
}

TEST_F(KitStreamingProviderTest, PassesOnTheTrainersCommandsAndTheDevicesEvents)
{
    Connect();
    Server().Post(fmt::format("devices/{}/command", DeviceId),
                  R"({"name": "StartScenario", "data": {"scenarioId": "abc", "recordingEnabled": true}})");
    Server().Post(fmt::format("devices/{}/command", DeviceId), R"({"name": "ping"})");
    // Commands arrive while the loop runs, so both must be in before the list is indexed.
    Loop.RunUntil([&] { return Commands.size() == 2; });
    EXPECT_EQ(Commands[0], RemoteCommand(StartScenarioCommand{"abc", true}));
    EXPECT_EQ(Commands[1], RemoteCommand(PingCommand()));

    Loop.Await(Provider->SendCustomEventAsync("scenario", R"({"id": "abc"})", {}));
    // The event goes the other way, so it is looked for on the service and not in the provider.
    Loop.RunUntil([&] { return JsonValue::Parse(Server().Get("stream-devices"))[0]["events"].AsArray().size() == 1; });
}

TEST_F(KitStreamingProviderTest, AStartForTheSameCohortIsSharedAndAnEndFailsWhatWaits)
{
    auto [token, cohort] = Enrol();
    Loop.Await(Provider->InitializeAsync(token, cohort, {}));
    // Neither start is awaited before the other is made, so the second finds the first still under
    // way and must end with the same session id.
    auto first = Provider->StartSessionAsync({});
    auto second = Provider->StartSessionAsync({});
    EXPECT_EQ(Loop.Await(first), Loop.Await(second));

    // With this fault the stream does not finish starting, which leaves the start pending when the
    // session ends. Ending must complete it with an exception, or its caller would wait for ever.
    Server().Post("stream-faults", R"({"name": "stuck-starting"})");
    auto streaming = Provider->StartStreamingAsync({});
    Loop.Await(Provider->EndSessionAsync({}));
    Loop.RunUntil([&] { return streaming.IsCompleted(); });
    EXPECT_ANY_THROW(streaming.Get());
}

TEST_F(KitStreamingProviderTest, AStopWhileStartingIsCarriedOutOnceTheStreamCaptures)
{
    Connect();
    Server().Post("stream-faults", R"({"name": "stuck-starting"})");
    auto streaming = Provider->StartStreamingAsync({});
    // Asked for before the loop has run again, so the start cannot have finished.
    auto stop = Provider->StopStreamingAsync({});
    // The loop moves in steps of 250 ms until the stop gives up waiting for the stream. It then
    // completes without throwing, which Get checks, and leaves a single error in the log.
    Loop.RunUntil([&] { return stop.IsCompleted(); }, 250ms);
    stop.Get();
    EXPECT_EQ(Logs.Errors().size(), 1u);

    // The service lets the stream through at last: it must not run on.
    Server().Delete("stream-faults");
    // These two calls go to the kit directly, past the provider. No new stop is asked of the
    // provider, so only the one it still remembers can bring the stream back to idle.
    Manager->StopStreaming();
    Manager->StartStreaming();
    Loop.RunUntil([&] { return Manager->StreamingState() == CaptureState::Idle; });
}

TEST_F(KitStreamingProviderTest, ARefusedStreamAndADroppedSessionEndInError)
{
    Connect();
    Server().Post("stream-faults", R"({"name": "stream-error"})");
    EXPECT_ANY_THROW(Loop.Await(Provider->StartStreamingAsync({})));
    EXPECT_FALSE(Provider->IsStreaming());

    Server().Delete("stream-faults");
    // A refused stream leaves the session usable: the same one streams as soon as the fault is
    // lifted, with no new Connect.
    Loop.Await(Provider->StartStreamingAsync({}));
    Server().Post(fmt::format("devices/{}/drop-stream-session", DeviceId));
    Loop.RunUntil([&] { return Provider->State() == NetState::Error; });
    EXPECT_FALSE(Provider->IsStreaming());
    // The state must also have been announced to subscribers, not just be readable from the
    // provider.
    EXPECT_EQ(States.back(), NetState::Error);
}

TEST_F(KitStreamingProviderTest, OnASlowLinkTheSessionsCloseWaitsForTheRecordingsStop)
{
    Connect();
    Loop.Await(Provider->StartStreamingAsync({}));
    Loop.Await(Provider->StartRecordingAsync({}));
    StreamUntil(5);
    // Posted after the recording is under way, so that the delay falls on the requests made by
    // ending the session.
    Server().Post("stream-faults", R"({"name": "slow-link", "delayMs": 300})");
    Loop.Await(Provider->EndSessionAsync({}));
    // EndSessionAsync may complete before the service has received the close, so the test waits
    // for the service's own log.
    RunUntilTold("POST sessions/:s/close");
    // The close ends the stream on the service as well, so the stream's own stop may give way to it.
    auto calls = Calls();
    std::erase(calls, "POST sessions/:s/stream/stop");
    EXPECT_THAT(calls, ElementsAre("POST sessions", "POST sessions/:s/stream", "POST sessions/:s/recording",
                                   "POST sessions/:s/recording/stop", "POST sessions/:s/close"));
}

TEST_F(KitStreamingProviderTest, AFailedWakeRecoveryTellsTheServiceWhatItGaveUpAndARestartCarriesTheRecordingOn)
{
    Connect();
    Loop.Await(Provider->StartStreamingAsync({}));
    Loop.Await(Provider->StartRecordingAsync({}));
    const std::string recordingId = Provider->CurrentRecordingId();
    StreamUntil(10);
    std::optional<bool> verdict;
    Subscriptions += Provider->StreamRecoveryCompleted.Subscribe([&](bool succeeded) { verdict = succeeded; });

    Manager->OnApplicationPause(true);
    // Set while the application is paused, so the stream that it opens again on waking is the one
    // refused.
    Server().Post("stream-faults", R"({"name": "stream-error"})");
    // Marks the end of the log so far; the slice below then holds only the calls received from
    // here on.
    const auto before = Calls().size();
    Manager->OnApplicationPause(false);
    Loop.RunUntil([&] { return verdict.has_value(); });
    EXPECT_FALSE(*verdict);
    // By the time that the failure is reported, the service holds neither the stream nor the recording.
    const auto calls = Calls();
    // The order matters: the stream is tried again, then the recording is paused, and then the
    // stream is stopped. The recording is paused and not stopped, so its id stays good for the
    // resume below.
    EXPECT_THAT(
        std::vector(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
        ElementsAre("POST sessions/:s/stream", "POST sessions/:s/recording/pause", "POST sessions/:s/stream/stop"));
    const auto device = JsonValue::Parse(Server().Get("stream-devices"))[0];
    EXPECT_FALSE(device["streaming"].AsBool());
    EXPECT_TRUE(device["recordingId"].IsNull());
    EXPECT_EQ(Provider->PausedRecordingId(), recordingId);

    // A restart inside the session, as the application makes it, carries the same recording on.
    Server().Delete("stream-faults");
    Loop.Await(Provider->StartStreamingAsync({}));
    Loop.Await(Provider->ResumeRecordingAsync(recordingId, {}));
    StreamUntil(10);
    EXPECT_EQ(Loop.Await(Provider->StopRecordingAsync({})), recordingId);
    const auto recordings = Recordings();
    const auto recording = std::ranges::find_if(
        recordings, [&](const JsonValue& candidate) { return candidate["id"].ToText() == recordingId; });
    ASSERT_NE(recording, recordings.end());
    // One segment from before the pause and one from after the restart, under the same id.
    EXPECT_EQ((*recording)["segments"].AsInt(), 2);
}

TEST(KitStreamingProvider, MapsTheKitsSessionStates)
{
    EXPECT_EQ(KitStreamingProvider::Map(StreamKit::SessionState::Connected), NetState::Connected);
    EXPECT_EQ(KitStreamingProvider::Map(StreamKit::SessionState::Error), NetState::Error);
    // A number with no matching connection state must still give a defined answer: 7 comes back as
    // Idle, not as an error.
    EXPECT_EQ(KitStreamingProvider::Map(static_cast<StreamKit::SessionState>(7)), NetState::Idle);
}

} // namespace
} // namespace ViviruZI::Testing
