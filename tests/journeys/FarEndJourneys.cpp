#include "Core/Time/Clock.h"
#include "journeys/PeerCall.h"

#include <fmt/format.h>

#include <optional>
#include <sstream>

namespace ViviruZI::Testing {
namespace {

// Far ends of aiortc's stack that fail the call in ways of their own, while the signalling socket stays open. Their
// times count from when their connection came up.
constexpr const char* Leaves = "A far end that leaves";
constexpr const char* GoesQuiet = "A far end that goes quiet";
constexpr const char* RejectsChannel = "A far end that rejects the channel";
constexpr const char* SilentSctp = "A far end whose SCTP is silent";
constexpr const char* Aborts = "A far end that aborts its association";
constexpr const char* ClosesChannel = "A far end that closes its channel";
constexpr const char* Floods = "A far end that floods one turn";

/// How soon after a far end left the player must have ended the call, after one that ended its association or channel
/// alone, and after one that went quiet: before its consent to send would lapse.
constexpr std::int64_t LeavingNoticedMilliseconds = 2000;
constexpr std::int64_t ChannelEndNoticedMilliseconds = 1000;
constexpr std::int64_t QuietNoticedMilliseconds = 30000;
/// How long after the player ended the call a packet of the call may still arrive: one on its way.
constexpr std::int64_t LastPacketMilliseconds = 500;
/// A gap between two frames this long during a flood is a stall. Where each fragment's work grew with the turn, the
/// main thread was away for minutes; where each frame laid the whole turn out again, a sanitized build took 380 ms a
/// frame. Without either, the longest frame of a flood is some tens of milliseconds more than the calm's, which a
/// loaded machine's own slow frames can match: so the check is for a stall, and where the frames are slow by
/// themselves, for twice the calm's longest.
constexpr double StallMilliseconds = 250;
/// How long aiortc may take to send a flood at its 2,000 fragments a second.
constexpr Duration FloodPatience = 150s;

void FarEndContent(const TempDirectory& content)
{
    WriteRoleplay(content, Leaves, "41",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "leaveAfterSeconds": 4})");
    WriteRoleplay(content, GoesQuiet, "42",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "goQuietAfterSeconds": 4})");
    WriteRoleplay(content, RejectsChannel, "43",
                  R"({"farEnd": "aiortc", "hangUp": false, "answerRejects": ["application"]})");
    WriteRoleplay(content, SilentSctp, "44", R"({"farEnd": "aiortc", "hangUp": false, "sctpSilent": true})");
    WriteRoleplay(content, Aborts, "45",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "abortAfterSeconds": 4})");
    WriteRoleplay(content, Floods, "47",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "floodFragments": 200000,
                      "floodWords": 20, "floodAfterSeconds": 16})");
    WriteRoleplay(content, ClosesChannel, "46",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600,
                      "closeChannelAfterSeconds": 4})");
}

class FarEnd : public PeerCall {
protected:
    FarEnd() : PeerCall(FarEndContent) {}

    void SetUp() override
    {
        if (!HaveAiortc())
            GTEST_SKIP() << "No python3 with aiortc here: scripts/setup --tests installs it";
    }

    /// The call with the far end `name`, which ends as lost with the room's note and `logged` in the log; the
    /// service's account of it.
    /// The end is logged more than `seconds` after the connection, which may be longer than a log line is waited for.
    JsonValue LostTo(const char* name, std::string_view logged, int seconds = 0)
    {
        ExpectErrorsAbout(std::string(logged));
        StartCall("tablet");
        OpenIntroduction(name);
        Do(fmt::format(R"(click #roleplay-start
                          wait-log [Anam] connection connected
                          sleep {}
                          wait-log {}
                          wait text=The connection to the conversation was lost, so it ended.
                          wait-log [roleplay] score panel up)",
                       seconds, logged));
        EXPECT_EQ(EndReason(), "CONNECTION_LOST");
        auto conversation = LastConversation();
        EXPECT_EQ(conversation["farEnd"].ToText(), "aiortc") << conversation.Dump();
        return conversation;
    }

    /// When the far end set off its misbehaviour, if it has.
    static std::optional<std::int64_t> SetOffIfAt(const JsonValue& conversation, std::string_view mode)
    {
        if (conversation["modesSetOff"].IsArray())
            for (const auto& setOff : conversation["modesSetOff"].AsArray())
                if (setOff["mode"].ToText() == mode)
                    return setOff["at"].AsInt64();
        return std::nullopt;
    }

    static std::int64_t SetOffAt(const JsonValue& conversation, std::string_view mode)
    {
        const auto at = SetOffIfAt(conversation, mode);
        if (!at)
            ADD_FAILURE() << "no " << mode << " in " << conversation.Dump();
        return at.value_or(0);
    }

    /// The call ended at the player (its socket closed) within `limit` of the far end's `mode`, and nothing of the
    /// call arrived at the far end after that.
    static void ExpectEndedWithin(const JsonValue& conversation, std::string_view mode, std::int64_t limit)
    {
        const auto ended = conversation["socketClosedAt"].AsInt64();
        EXPECT_LT(ended - SetOffAt(conversation, mode), limit) << conversation.Dump();
        EXPECT_LT(conversation["inboundAudio"]["lastPacketAt"].AsInt64(), ended + LastPacketMilliseconds)
            << conversation.Dump();
    }

    /// The longest time between two frames, in milliseconds: in the call settled, over the 10 s before the far end
    /// floods a turn with 200,000 fragments, and then over the 100 s that aiortc takes to send them.
    std::pair<double, double> FramesAroundAFlood()
    {
        StartCall("tablet");
        OpenIntroduction(Floods);
        // "FRAMES-DRAWN LONGEST-MILLISECONDS LATE" since the reading before.
        const auto longest = [this] {
            std::istringstream reading(Do("frames"));
            long drawn = 0;
            double milliseconds = 0;
            reading >> drawn >> milliseconds;
            return milliseconds;
        };
        Do(R"(click #roleplay-start
              wait-log [Anam] data channel open
              sleep 4)");
        longest();
        Do("sleep 10");
        const auto calm = longest();
        const auto flooded = Clock::Now();
        while (!SetOffIfAt(Conversations()[0], "flooded")) {
            if (Clock::Now() - flooded > FloodPatience)
                throw std::runtime_error("the far end never finished its flood");
            Do("sleep 1");
        }
        const auto flood = longest();
        Do("wait-log bytes: the rest of it is dropped");
        return {calm, flood};
    }
};

/// Its SCTP ABORT and DTLS close_notify end the call at once.
TEST_F(FarEnd, OneThatClosesItsPeerConnectionEndsTheCallAtOnce)
{
    ExpectEndedWithin(LostTo(Leaves, "[Anam] the avatar service left the call: "), "left", LeavingNoticedMilliseconds);
}

/// It stops answering and sending without closing anything.
TEST_F(FarEnd, OneThatGoesQuietEndsTheCallBeforeConsentLapses)
{
    ExpectEndedWithin(LostTo(GoesQuiet, "[Anam] the avatar service has sent nothing for "), "quiet",
                      QuietNoticedMilliseconds);
}

/// The turn is cut off at its bound while the flood still comes; the main thread takes a frame's share of the flood
/// at a time, so that the frames keep coming, and with most of the flood still waiting the player ends when the system
/// asks it to.
TEST_F(FarEnd, OneThatFloodsATurnIsCutOffAndThePlayerStillEndsWhenAsked)
{
    const auto [calm, flood] = FramesAroundAFlood();
    EXPECT_LT(flood, std::max(StallMilliseconds, 2 * calm))
        << "the main thread was away that long during the flood, against " << calm << " ms before it";
    EXPECT_TRUE(_player->Terminate(std::chrono::milliseconds(2000)).has_value()) << "still running 2 s after SIGTERM";
}

class ChannelEnds : public FarEnd, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

/// The far end keeps DTLS, ICE and its sound up, but ends what the transcript and the hang-up come on: an SCTP ABORT
/// takes the channel with the association, or the channel is closed alone. Either ends the call as a closed channel.
TEST_P(ChannelEnds, TheCallEndsAsLostAtOnce)
{
    const auto [name, mode] = GetParam();
    const auto conversation = LostTo(name, "[Anam] the avatar service left the call: it closed the data channel");
    ExpectEndedWithin(conversation, mode, ChannelEndNoticedMilliseconds);
}

INSTANTIATE_TEST_SUITE_P(FarEnd, ChannelEnds,
                         ::testing::Values(std::pair{Aborts, "aborted"}, std::pair{ClosesChannel, "channel closed"}),
                         [](const auto& info) { return std::string(info.index ? "ChannelClosed" : "Aborted"); });

class ChannelNeverOpens : public FarEnd, public ::testing::WithParamInterface<const char*> {};

/// Sound and picture would run, but neither the transcript nor the hang-up could ever arrive.
TEST_P(ChannelNeverOpens, TheCallEndsWithAMessage)
{
    // The channel is given 30 s from the media.
    const auto conversation = LostTo(GetParam(), "[Anam] the data channel did not open within ", 25);
    EXPECT_FALSE(conversation["channelOpenedAt"].IsInteger()) << conversation.Dump();
}

INSTANTIATE_TEST_SUITE_P(FarEnd, ChannelNeverOpens, ::testing::Values(RejectsChannel, SilentSctp),
                         [](const auto& info) {
                             return std::string(info.param == RejectsChannel ? "ItsSectionRejected" : "SctpSilent");
                         });

} // namespace
} // namespace ViviruZI::Testing
