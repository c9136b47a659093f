#include "lab-journeys/LabCall.h"

#include <fmt/format.h>

#include <chrono>
#include <sstream>

namespace ViviruZI::Testing {
namespace {

/// A path that does nothing to the call, what the machine makes of the sound, which the network must not worsen; and
/// paths that lose or delay, with no other fault: the wire does it both ways for the whole call.
const std::vector<Crossing>& Paths()
{
    static const std::vector<Crossing> crossings{
        {"Clean", {.Seed = 5}, std::nullopt, "[]", "loss=0"},
        {"FivePercentLoss", {.Seed = 5}, std::nullopt, "[]", "loss=0.05"},
        {"Jitter80", {.Seed = 80}, std::nullopt, "[]", "delay=100 jitter=80 order=any"},
    };
    return crossings;
}

/// The share of the persona's voice that may be holes: the odd one where a lost packet fell on the edge of a line.
constexpr double MostHoles = 0.005;

/// The persona's voice steady from the media's start to the session's end, so that every gap in it is one that the
/// network made; the service ends the session.
constexpr const char* SteadyVoice =
    R"({"steadyVoice": true, "hangUp": false, "waitForTraineeSeconds": 600, "endSessionAfterSeconds": 14})";

class Impaired : public LabCall, public ::testing::WithParamInterface<std::tuple<Crossing, const char*>> {
protected:
    Impaired() : LabCall(std::get<0>(GetParam()), std::get<1>(GetParam()), SteadyVoice) {}
};

// What is lost is concealed and what comes late is waited for: the persona's voice in the mixer has no holes of
// digital zeros, and the picture is on the stage.
TEST_P(Impaired, TheVoiceHasNoHoles)
{
    StartCall("tablet");
    OpenIntroduction(Name);
    // aiortc's first pictures are the bare ground, until the service has drawn the face: from 0.2 s to well over 2 s
    // later on a loaded machine.
    Do(StartRoleplay);
    Do(fmt::format(R"(wait-log [Anam] first audible sound
                      wait-log [Anam] video texture #
                      {}
                      sleep 3
                      screenshot {}
                      wait-log [roleplay] score panel up)",
                   _farEnd == "aiortc" ? fmt::format("wait-log {}", GrownPicture) : "", Stage().string()));
    EXPECT_TRUE(StageShowsTheFarEndsPicture());
    EXPECT_LE(HolesInThePersonasVoice(), MostHoles);
    const auto [share, level] = PersonaInTheMixer();
    EXPECT_GT(level, PersonaFloor);
}

INSTANTIATE_TEST_SUITE_P(Lab, Impaired, ::testing::Combine(::testing::ValuesIn(Paths()), FarEnds()), CrossingName);

class PictureAcross : public LabCall, public ::testing::WithParamInterface<const char*> {
protected:
    // The picture grows well after the first has arrived, and the call lasts a while after it.
    PictureAcross()
        : LabCall({"LostVideoPacket", {}, std::nullopt}, GetParam(),
                  R"({"resizeAfterSeconds": 4, "waitForTraineeSeconds": 12})")
    {
    }
};

/// What the player's offer gives VP8, and so the far end's video packets.
constexpr int VideoPayloadType = 96;

// One video packet of a large frame is lost: the grown face's first (aiortc's drawn face grows four seconds after the
// media came up), or the next of the browser's camera. The player asks for the picture again, and the face is back,
// whole: the grown picture shown well before the next key frame that the far end would send of itself.
TEST_P(PictureAcross, ALostVideoPacketIsRepairedOnRequest)
{
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    Do("wait-log [Anam] video texture #");
    _lab->Impair("down", fmt::format("drop=1:900:{}", VideoPayloadType));
    if (_farEnd == "aiortc") {
        // The wait gives up long before aiortc's encoder would send a key frame of its own (3,000 frames apart): the
        // grown face comes because the player asked for it.
        Do(fmt::format("wait-log {}", GrownPicture));
    } else {
        Do("sleep 1");
    }
    Do(fmt::format("sleep 1\n screenshot {}", Stage().string()));
    EXPECT_EQ(_lab->Counts()["down"]["lost"].AsInt(), 1);
    EXPECT_TRUE(StageShowsTheFarEndsPicture());
    Do("wait-log [Anam] the persona asked to hang up\n wait-log [roleplay] score panel up");
    const auto conversation = LastConversation();
    const auto& feedback = conversation["feedback"];
    EXPECT_GT(feedback["pli"].AsInt() + feedback["nack"].AsInt(), 0) << conversation.Dump();
}

// Nothing crosses either way for three seconds: the call goes on, and the picture is asked for again and back on the
// stage soon after.
TEST_P(PictureAcross, AThreeSecondBlackoutIsRecovered)
{
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    Do("wait-log [Anam] video texture #");
    _lab->Blackout(3000);
    Do(fmt::format("sleep 5\n screenshot {}", Stage().string()));
    EXPECT_TRUE(StageShowsTheFarEndsPicture());
    Do("wait-log [Anam] the persona asked to hang up\n wait-log [roleplay] score panel up");
    EXPECT_EQ(EndReason(), "PERSONA_ENDED");
    const auto conversation = LastConversation();
    const auto& feedback = conversation["feedback"];
    EXPECT_GT(feedback["pli"].AsInt() + feedback["nack"].AsInt(), 0) << conversation.Dump();
}

INSTANTIATE_TEST_SUITE_P(Lab, PictureAcross, FarEnds(), FarEndName);

class LongBlackout : public LabCall, public ::testing::WithParamInterface<const char*> {
protected:
    // The persona waits for the trainee far longer than the call may last, and never hangs up.
    LongBlackout()
        : LabCall({"LongBlackout", {}, std::nullopt}, GetParam(), R"({"hangUp": false, "waitForTraineeSeconds": 600})")
    {
    }
};

// Nothing crosses for forty seconds: the call does not give up at the first silence, but ends as lost once nothing at
// all has come in from the far end for 15 s, as its reason says; and it does not wait the blackout out, but ends while
// the path is still dark.
TEST_P(LongBlackout, EndsTheCallAsLost)
{
    constexpr auto Dark = std::chrono::seconds(40);
    ExpectErrorsAbout("[Anam] the avatar service has sent nothing for 15 s");
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    Do("wait-log [Anam] first audible sound");
    // Both ends send all along, so that whatever crosses the wire after the blackout began crossed once it was over.
    const auto crossed = [&] {
        auto counts = _lab->Counts();
        return counts["up"]["passed"].AsInt64() + counts["down"]["passed"].AsInt64();
    };
    _lab->Blackout(static_cast<int>(std::chrono::milliseconds(Dark).count()));
    const auto crossedBefore = crossed();
    Do("wait-log [Anam] the avatar service has sent nothing for 15 s");
    EXPECT_EQ(crossed(), crossedBefore) << "the call lasted until the path came back";
    Do("wait text=The connection to the conversation was lost, so it ended.");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
}

INSTANTIATE_TEST_SUITE_P(Lab, LongBlackout, FarEnds(), FarEndName);

/// What may leave the trainee's device for the far end: less than the voice takes at the rate it starts at, 32 kbit/s
/// of Opus in 20 ms packets with their headers (64 kbit/s over IPv4, 72 over IPv6), and less than it would take at
/// its floor of 12 kbit/s in 20 ms packets over IPv6 (52 kbit/s): only longer packets fit.
constexpr int UplinkKilobits = 48;
/// The share of the voice that may be lost once the first reports had time to bring the rate down, and the second
/// from which that is weighed.
constexpr double MostLostOnceDown = 0.05;
constexpr std::size_t SecondsBeforeDown = 10;

/// The persona greets and then listens until the service ends the session: the trainee's tone goes out all the while.
constexpr const char* TraineeTalksOn =
    R"({"persona": ["Hello, I am Dana."], "hangUp": false, "waitForTraineeSeconds": 600, "endSessionAfterSeconds": 30})";

const std::vector<Crossing>& Families()
{
    static const std::vector<Crossing> crossings{
        {"Ipv4", {.Families = NetworkLab::Family::Ipv4}, std::nullopt, "[]", "", TraineeTalksOn},
        {"Ipv6", {.Families = NetworkLab::Family::Ipv6}, std::nullopt, "[]", "", TraineeTalksOn},
    };
    return crossings;
}

class CappedUplink : public CrossingCall {
protected:
    /// The lines of the player's log that tell how the voice was steered: each report of the far end's, whether its
    /// feedback on each packet came, and each setting that followed. They show how late the rate came down, and why.
    std::string Steering() const
    {
        std::string lines;
        std::istringstream log(_player->Log());
        for (std::string line; std::getline(log, line);)
            if (line.find("the far end's report on the voice") != std::string::npos ||
                line.find("feedback on each packet") != std::string::npos ||
                line.find("the far end loses") != std::string::npos)
                lines += line + '\n';
        return lines;
    }

    /// Of the voice's packets that the far end counted over its seconds [from, to), the share that never came.
    static double LostOver(const JsonArray& seconds, std::size_t from, std::size_t to)
    {
        std::int64_t came = 0;
        std::int64_t lost = 0;
        for (auto second = from; second < to; ++second) {
            came += seconds[second]["packets"].AsInt64();
            lost += seconds[second]["lost"].AsInt64();
        }
        return came + lost > 0 ? static_cast<double>(lost) / static_cast<double>(came + lost) : 1.0;
    }
};

// The path carries less than the voice at its starting rate: the far end's own receiver reports of what it lost bring
// what goes on the wire below the cap within seconds, headers and redundancy included, and from then on the far end
// hears the trainee with little loss, in packets long enough for the voice to fit.
TEST_P(CappedUplink, TheVoiceComesDownToWhatThePathCarries)
{
    _lab->CapRate("up", UplinkKilobits);
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    // The service ends the session 30 s after it began, longer than a single wait for a line of the log.
    Do("wait-log [Anam] first audible sound\n sleep 15\n wait-log [roleplay] score panel up");
    const auto conversation = LastConversation();
    const auto& seconds = conversation["inboundAudio"]["seconds"].AsArray();
    // The last second that the voice came in was cut short by the end of the call.
    auto end = seconds.size();
    while (end > 0 && seconds[end - 1]["packets"].AsInt64() == 0)
        --end;
    ASSERT_GE(end, 25u) << conversation.Dump();
    --end;
    // The far end reported the loss that the cap made, and the rate came down for it.
    EXPECT_THAT(_player->Log(), ::testing::ContainsRegex("it goes at [0-9]+ bit/s in [46]0 ms packets"));
    const auto lostInAll = LostOver(seconds, 0, end);
    const auto lostOnceDown = LostOver(seconds, SecondsBeforeDown, end);
    RecordProperty("lostInAll", fmt::format("{:.4f}", lostInAll));
    RecordProperty("lostOnceDown", fmt::format("{:.4f}", lostOnceDown));
    EXPECT_LE(lostOnceDown, MostLostOnceDown) << conversation.Dump() << "\nThe voice's steering:\n" << Steering();
    // The far end decodes the longer packets: it hears the trainee's tone.
    EXPECT_NEAR(conversation["traineeTone"]["hertz"].AsDouble(), TraineeHertz, 15) << conversation.Dump();
}

INSTANTIATE_TEST_SUITE_P(Lab, CappedUplink, ::testing::Combine(::testing::ValuesIn(Families()), FarEnds()),
                         CrossingName);

} // namespace
} // namespace ViviruZI::Testing
