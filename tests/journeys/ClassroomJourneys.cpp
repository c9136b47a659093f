#include "Core/Support/SourcePath.h"
#include "Engine/Graphics/Image.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ViviruZI::Testing {
namespace {

using namespace std::string_literals;

/// What a command prints on both outputs; throws when it fails.
std::string Output(const std::string& command)
{
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("Cannot run " + command);
    std::string text;
    char buffer[4096];
    while (const auto count = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, count);
    if (pclose(pipe) != 0)
        throw std::runtime_error(fmt::format("{} failed: {}", command, text));
    return text;
}

/// A picture as small as 64×36, fitted in with black bars as the streaming kit fits the view into 16:9, so that
/// scaling and encoding no longer show and only the scene does.
Engine::Image Thumbnail(const Engine::Image& picture)
{
    constexpr int Width = 64, Height = 36;
    const double scale = std::min(double(Width) / picture.Width(), double(Height) / picture.Height());
    const int width = int(std::lround(picture.Width() * scale)), height = int(std::lround(picture.Height() * scale));
    const auto fitted = picture.Resized(width, height);
    Engine::Image framed(Width, Height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            framed.At(x + (Width - width) / 2, y + (Height - height) / 2) = fitted.At(x, y);
    return framed;
}

/// The mean difference of two pictures' colour channels, from 0 to 255, once both are thumbnails.
double Difference(const Engine::Image& one, const Engine::Image& other)
{
    const auto a = Thumbnail(one), b = Thumbnail(other);
    double sum = 0;
    for (std::size_t index = 0; index < a.Pixels().size(); ++index) {
        const auto p = a.Pixels()[index], q = b.Pixels()[index];
        sum += std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B);
    }
    return sum / (3.0 * double(a.Pixels().size()));
}

Engine::Image Load(const std::filesystem::path& file)
{
    auto image = Engine::Image::Load(file);
    if (!image)
        throw std::runtime_error("Cannot read " + file.string());
    return std::move(*image);
}

/// The most that two pictures of one scene differ by; the view and the menu differ by some 75.
constexpr double SameScene = 12;

/// A class in the platform's cohort "Room 2", watched from the trainer's page in a real browser.
class Classroom : public Journey {
protected:
    static constexpr const char* CohortId = "5b0c2f62-7d59-4d8e-9a51-1c2d3e4f5a6b";

    /// Puts the device that signed in last in the class, and gives its id.
    std::string JoinClass() const
    {
        return JsonValue::Parse(_platform.Post(
            "devices/latest/cohort",
            fmt::format(R"({{"uuid": "{}", "name": "Room 2", "recordingEnabled": true}})", CohortId)))["id"]
            .AsString();
    }

    /// From the welcome screen of the running player: registers it as a shared device, signs in, and puts it in the
    /// class. Gives the device's id.
    std::string EnrolHeadset()
    {
        EnterCode("700006");
        Do("click #continue-button");
        SignIn();
        auto deviceId = JoinClass();
        Do("wait-log cohort session live");
        return deviceId;
    }

    /// Presses a button of the trainer's page, or saves what it shows: see tools/trainer-page-test. Gives what the
    /// tool printed.
    std::string Trainer(const std::string& arguments) const
    {
        auto page = _platform.ApiUrl();
        page.replace(page.rfind("/graphql"), std::string::npos, "/stream/");
        return Output(fmt::format("node '{}' '{}' {}", SourcePath("tools/trainer-page-test/trainer-page.js").string(),
                                  page, arguments));
    }

    /// What the service has of the device's session, once the condition holds.
    JsonValue StreamDevice(
        const std::string& deviceId,
        const std::function<bool(const JsonValue&)>& condition = [](const JsonValue&) { return true; })
    {
        JsonValue found;
        WaitFor([&] {
            const auto devices = Admin("stream-devices");
            for (const auto& device : devices.AsArray())
                if (device["deviceId"].AsString() == deviceId && condition(device))
                    return (found = device), true;
            return false;
        });
        return found;
    }

    /// Every recording, once none is still being written.
    JsonValue FinishedRecordings()
    {
        WaitFor([&] {
            const auto recordings = Admin("recordings");
            return std::ranges::none_of(recordings.AsArray(),
                                        [](const JsonValue& recording) { return recording["recording"].AsBool(); });
        });
        return Admin("recordings");
    }

    /// Each plays from start to end, no shorter than its pictures would fill at the kit's 30 a second (longer when
    /// fewer came) and no longer than the time that it covers (shorter by what a failure left without pictures).
    static void ExpectPlayable(const JsonValue& recordings)
    {
        for (const auto& recording : recordings.AsArray()) {
            SCOPED_TRACE(recording.Dump());
            // A stream that gave no pictures leaves a recording with nothing in it.
            if (recording["pictures"].AsInt() == 0) {
                EXPECT_TRUE(recording["file"].IsNull());
                continue;
            }
            // In the file's own milliseconds: ffmpeg otherwise counts in the frame rate that it guesses, where two
            // pictures that a device showed closer together than that would fall on one tick.
            EXPECT_EQ(Output(fmt::format("ffmpeg -nostdin -v error -i '{}' -enc_time_base -1 -f null -",
                                         recording["file"].AsString())),
                      "");
            const double seconds = ProbedSeconds(recording), span = recording["spanSeconds"].AsDouble();
            EXPECT_GE(seconds, recording["pictures"].AsDouble() / 30 - 0.1);
            EXPECT_LE(seconds, span + 0.2);
        }
    }

    /// The length of a recording's file, as ffprobe reads it.
    static double ProbedSeconds(const JsonValue& recording)
    {
        return std::stod(Output(fmt::format("ffprobe -v error -show_entries format=duration -of csv=p=0 '{}'",
                                            recording["file"].AsString())));
    }

    /// The calls that reached the streaming service, such as "POST sessions/:s/recording/pause", oldest first.
    std::vector<std::string> StreamCalls() const
    {
        std::vector<std::string> calls;
        const auto received = Admin("stream-calls");
        for (const auto& call : received.AsArray())
            calls.push_back(call["call"].AsString());
        return calls;
    }

    /// The recording ids that the device's results carry.
    std::vector<std::string> RecordingIdsOfAttempts(const std::string& deviceId)
    {
        std::vector<std::string> ids;
        const auto attempts = Admin("attempts");
        for (const auto& attempt : attempts.AsArray())
            if (attempt["deviceId"].ToText() == deviceId)
                for (const auto& event : attempt["events"].AsArray())
                    if (const auto* id = event.Find("recordingId"); id && id->IsString() && !id->AsString().empty())
                        if (std::ranges::find(ids, id->AsString()) == ids.end())
                            ids.push_back(id->AsString());
        return ids;
    }
};

TEST_F(Classroom, ATrainerStartsAScenarioOnAHeadsetAndWatchesItsView)
{
    // A tablet in the same class, which plays a scenario of its own meanwhile.
    TempDirectory tabletHome;
    PlayerProcess tablet(tabletHome.Path(), {"--device", "tablet", "--server", _platform.ApiUrl()});
    tablet.Do(R"(click text=Sign in
                 wait #code-field
                 type 700006
                 click #signin-button
                 click #continue-button
                 click text=Sign in
                 wait #code-field
                 type 123456
                 click #signin-button
                 wait text=Hi Robin)");
    const auto tabletId = JoinClass();
    tablet.Do("wait-log cohort session live\n click text=Scenarios\n click text=Yard\n click text=Download scenario\n"
              "click text=Start scenario\n wait text=Which way?");

    Start("quest");
    const auto questId = EnrolHeadset();
    Do("screenshot " + (_home / "menu.png").string());
    EXPECT_THAT(Trainer(fmt::format("start {} Hall", questId)),
                ::testing::HasSubstr("Sent “Start Hall” to the device"));
    Do("wait text=An instructor wants to start a new scenario\n click text=Start now\n wait text=Which way?");
    // The page speaks of the trainee: the device by its name, the scenario and the scene, and what happened.
    const auto playing = StreamDevice(questId, [](const JsonValue& device) { return !device["run"].IsNull(); });
    const auto card = JsonValue::Parse(Trainer(fmt::format("card {}", questId)));
    EXPECT_FALSE(playing["deviceName"].AsString().empty());
    EXPECT_EQ(card["title"].AsString(), playing["deviceName"].AsString());
    EXPECT_THAT(card["state"].AsString(), ::testing::StartsWith("Playing “Hall”, in “"));
    EXPECT_THAT(card["events"].Dump(), ::testing::HasSubstr("Started “Hall”"));

    const auto streaming = StreamDevice(questId, [](const JsonValue& device) {
        return device["streaming"].AsBool() && device["pictures"].AsInt() > 30;
    });
    StreamDevice(tabletId, [](const JsonValue& device) { return device["streaming"].AsBool(); });
    Do("sleep 1\n screenshot " + (_home / "player.png").string());
    Trainer(fmt::format("picture {} '{}'", questId, (_home / "page.png").string()));
    const auto page = Load(_home / "page.png");
    EXPECT_LT(Difference(page, Load(_home / "player.png")), SameScene);
    EXPECT_GT(Difference(page, Load(_home / "menu.png")), SameScene);

    // A wake rebuilds the stream in the same session and carries the same recording on, by its id.
    const auto recordingId = streaming["recordingId"].AsString();
    const int beforeWake = StreamDevice(questId)["pictures"].AsInt();
    Do("pause\n sleep 1\n resume\n wait-log SDK stream recovery reported SUCCEEDED");
    const auto resumed = StreamDevice(questId, [&](const JsonValue& device) {
        return device["recordingId"].ToText() == recordingId && device["pictures"].AsInt() > beforeWake + 15;
    });
    EXPECT_EQ(resumed["sessionId"], streaming["sessionId"]);
    EXPECT_EQ(resumed["streamId"], streaming["streamId"]);

    Do("click text=Left\n click text=Finish\n wait #score-close");
    tablet.Do("click text=Left\n click text=Finish\n wait #score-close");
    WaitForAttempts(2);
    EXPECT_THAT(RecordingIdsOfAttempts(questId), ::testing::ElementsAre(recordingId));
    EXPECT_EQ(RecordingIdsOfAttempts(tabletId).size(), 1u);

    const auto recordings = FinishedRecordings();
    ASSERT_EQ(recordings.AsArray().size(), 2u);
    ExpectPlayable(recordings);
    for (const auto& recording : recordings.AsArray())
        if (recording["id"].AsString() == recordingId)
            EXPECT_GT(recording["pictures"].AsInt(), beforeWake + 15);

    EXPECT_EQ(tablet.Quit(), 0) << tablet.Log();
    for (const auto& line : tablet.Complaints())
        ADD_FAILURE() << line;
}

/// A device that cannot keep the kit's 30 pictures a second still gives a recording as long as the run: a slow link
/// lets only about 20 of them a second reach the service.
TEST_F(Classroom, ARunStreamedAtTwentyPicturesASecondIsRecordedForAsLongAsItRan)
{
    Start("quest");
    const auto deviceId = EnrolHeadset();
    OpenScenario();
    Download();
    _platform.Post("stream-faults", R"({"name": "slow-link", "delayMs": 70})");
    Do("click text=Start scenario\n wait text=Which way?");
    StreamDevice(deviceId, [](const JsonValue& device) { return !device["recordingId"].IsNull(); });
    // The run goes on this long once its recording has begun. The recording stops as the run ends, just before the line
    // that says so.
    constexpr double HeldSeconds = 20;
    Do(fmt::format("sleep {}\n click text=Left\n click text=Finish\n wait-log scenario ended", HeldSeconds));
    Do("wait #score-close");
    WaitForAttempts(1);

    const auto recordings = FinishedRecordings();
    ASSERT_EQ(recordings.AsArray().size(), 1u);
    const auto& recording = recordings[0];
    SCOPED_TRACE(recording.Dump());
    const double span = recording["spanSeconds"].AsDouble(), rate = recording["pictures"].AsDouble() / span;
    // Well short of 30 a second, so that a file played at 30 would be a sixth shorter at least. How far short depends
    // on the machine's load as well.
    EXPECT_LT(rate, 25);
    // What the service saw covers the run, which went on for the hold after the recording had begun; the file lasts as
    // long as that, however few pictures came, give or take a few pictures' time before its first and after its last.
    EXPECT_GE(span, HeldSeconds);
    EXPECT_NEAR(ProbedSeconds(recording), span, 0.02 * span + 4 / rate);
    ExpectPlayable(recordings);
}

/// A failure of the class's streaming, begun before the run or while it streams, and what it ends in.
struct Failure {
    std::string Name;
    /// The coordinator's or the provider's lines that say what state the run reached, in their order, and what its end
    /// did.
    std::vector<std::string> During;
    std::string AtTheEnd;
    /// The errors that it logs.
    std::vector<std::string> Errors;
    /// Whether the run's result carries a recording id all the same.
    bool Recorded;
    /// Calls that reach the streaming service from the failure's beginning to the end of the run's streaming, in this
    /// order among others.
    std::vector<std::string> Told = {};
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.Name;
}

class StreamingFailures : public Classroom, public ::testing::WithParamInterface<Failure> {
protected:
    void Begin(const std::string& deviceId)
    {
        const auto& name = GetParam().Name;
        if (name == "cohort-removed")
            _platform.Delete(fmt::format("devices/{}/cohort", deviceId));
        else
            _platform.Post("stream-faults", fmt::format(R"({{"name": "{}"}})", name));
        if (name == "silent-recovery")
            Do("pause\n sleep 1\n resume");
    }

    static bool BeginsBeforeTheRun(const std::string& name)
    {
        return name == "stream-error" || name == "stuck-starting";
    }
};

TEST_P(StreamingFailures, EndInAKnownStateAndTheNextRunStreams)
{
    const auto& failure = GetParam();
    for (const auto& error : failure.Errors)
        ExpectErrorsAbout(error);
    Start("quest");
    const auto deviceId = EnrolHeadset();
    OpenScenario();
    Download();

    std::size_t callsBefore = 0;
    if (BeginsBeforeTheRun(failure.Name)) {
        callsBefore = StreamCalls().size();
        Begin(deviceId);
    }
    Do("click text=Start scenario\n wait text=Which way?");
    if (!BeginsBeforeTheRun(failure.Name)) {
        StreamDevice(deviceId, [](const JsonValue& device) { return device["pictures"].AsInt() > 0; });
        callsBefore = StreamCalls().size();
        Begin(deviceId);
    }
    for (const auto& line : failure.During)
        Do("wait-log " + line);
    Do("click text=Left\n click text=Finish\n wait #score-close");
    WaitForAttempts(1);
    EXPECT_EQ(RecordingIdsOfAttempts(deviceId).size(), failure.Recorded ? 1u : 0u);

    // The next run, with the service mended, streams again, unless the device has left the class.
    LeaveRun();
    Do("wait-log " + failure.AtTheEnd);
    const auto calls = StreamCalls();
    auto next = calls.begin() + static_cast<std::ptrdiff_t>(callsBefore);
    for (const auto& call : failure.Told) {
        next = std::find(next, calls.end(), call);
        ASSERT_NE(next, calls.end()) << call << " did not follow in " << ::testing::PrintToString(calls);
        ++next;
    }
    _platform.Delete("stream-faults");
    OpenScenario();
    Do("click text=Start scenario\n wait text=Which way?");
    const bool inClass = failure.Name != "cohort-removed";
    if (inClass)
        StreamDevice(deviceId, [](const JsonValue& device) { return device["pictures"].AsInt() > 0; });
    Do("click text=Left\n click text=Finish\n wait #score-close");
    WaitForAttempts(2);
    EXPECT_EQ(RecordingIdsOfAttempts(deviceId).size(), (failure.Recorded ? 1u : 0u) + (inClass ? 1u : 0u));

    WaitFor([&] {
        const auto devices = Admin("stream-devices").AsArray();
        return std::ranges::none_of(devices, [](const JsonValue& device) { return device["streaming"].AsBool(); });
    });
    ExpectPlayable(FinishedRecordings());
}

INSTANTIATE_TEST_SUITE_P(
    Classroom, StreamingFailures,
    ::testing::Values(
        // The kit reports the stream's failure; the coordinator tries once more, gives up, and the run goes on.
        Failure{"stream-error",
                {"failed to start streaming for scenario"},
                "scenario ended, recordingId=(none)",
                {"failed to start streaming for scenario", "pipeline error: The stream could not be started",
                 "KitFailure: The stream reached the Error state"},
                false},
        // Each try waits for the service's answer until the call gives up.
        Failure{"stuck-starting",
                {"retrying stream", "failed to start streaming for scenario"},
                "scenario ended, recordingId=(none)",
                {"failed to start streaming for scenario", "pipeline error: Operation timed out",
                 "KitFailure: The stream reached the Error state"},
                false},
        Failure{"no-pictures", {"scenario 1 started, streaming on"}, "scenario ended, recordingId=", {}, true},
        // The recording is lost with the session: the run reports the id that it started with, and the trail of
        // what happened goes out as a diagnostic report.
        Failure{"drop-session",
                {"reported stream STOP to the backend"},
                "scenario ended, recordingId=",
                {"pipeline error: A picture did not reach the service: No such session", "[RemoteWakeDiag]"},
                true},
        Failure{"service-down",
                {"reported stream STOP to the backend"},
                "the live recording was gone at scenario end",
                {"pipeline error: A picture did not reach the service", "[RemoteWakeDiag]"},
                true},
        // The kit gives the stream and the recording up, and tells the service so before it reports the failure; the
        // restart inside the session then carries the same recording on.
        Failure{"silent-recovery",
                {"SDK stream recovery reported FAILED", "WAKE FALLBACK DONE"},
                "scenario ended, recordingId=",
                {"pipeline error: Operation timed out", "[RemoteWakeDiag]"},
                true,
                {"POST sessions/:s/stream", "POST sessions/:s/recording/pause", "POST sessions/:s/stream/stop",
                 "POST sessions/:s/stream", "POST sessions/:s/recording", "POST sessions/:s/recording/stop"}},
        Failure{"cohort-removed",
                {"deferring session teardown until the scenario finishes"},
                "cohort session torn down, listening for future cohorts",
                {},
                true}),
    [](const auto& info) {
        auto name = info.param.Name;
        std::erase(name, '-');
        return name;
    });

} // namespace
} // namespace ViviruZI::Testing
