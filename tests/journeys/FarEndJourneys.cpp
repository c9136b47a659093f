#include "AiConversation/Stage/AnamTranscriptPanel.h"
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

/// How many texts a frame of the flood may shape: the piece of the turn that grew and one it began, each shaped once to
/// its width, and the clock, twice over for a layout that tries a piece at two widths. A frame that laid the whole
/// turn out again would shape each of its twenty pieces.
constexpr long TextsPerFloodFrame = 6;
/// How long the turn may take to reach its bound, against a hang.
constexpr int CutPatienceSeconds = 300;

void FarEndContent(const TempDirectory& content)
{
    WriteRoleplay(content, Leaves, "41",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "leaveAfterSeconds": 4})");
    WriteRoleplay(content, GoesQuiet, "42",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "goQuietAfterSeconds": 4})");
    WriteRoleplay(content, RejectsChannel, "43",
                  R"({"farEnd": "aiortc", "hangUp": false, "answerRejects": ["application"]})");
    WriteRoleplay(content, SilentSctp, "44", R"({"farEnd": "aiortc", "hangUp": false, "sctpSilent": true})");
    // Eight seconds after it ends its channel, the far end leaves the call altogether: the call has ended by then.
    WriteRoleplay(content, Aborts, "45",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "abortAfterSeconds": 4,
                      "leaveAfterSeconds": 12})");
    WriteRoleplay(content, Floods, "47",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600, "floodFragments": 200000,
                      "floodWords": 20, "floodAfterSeconds": 16})");
    WriteRoleplay(content, ClosesChannel, "46",
                  R"({"farEnd": "aiortc", "hangUp": false, "waitForTraineeSeconds": 600,
                      "closeChannelAfterSeconds": 4, "leaveAfterSeconds": 12})");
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

    /// The call ended at the player (its socket closed) after the far end's `mode`, and before its `next` where it
    /// has one; and nothing of the call arrived at the far end after the end, up to when the far end closed by itself.
    static void ExpectEndedBy(const JsonValue& conversation, std::string_view mode, std::string_view next = {})
    {
        const auto ended = conversation["socketClosedAt"].AsInt64();
        EXPECT_LE(SetOffAt(conversation, mode), ended) << conversation.Dump();
        if (const auto nextAt = next.empty() ? std::nullopt : SetOffIfAt(conversation, next))
            EXPECT_LT(ended, *nextAt) << "the call lasted until the far end's " << next << ": " << conversation.Dump();
        if (conversation["closedItselfAt"].IsInteger())
            EXPECT_LT(conversation["inboundAudio"]["lastPacketAt"].AsInt64(), conversation["closedItselfAt"].AsInt64())
                << "the player still sent when the far end closed: " << conversation.Dump();
    }

    /// What a script's "frames" and "shaped" read since the readings before.
    struct Work {
        long Frames = 0;
        long Texts = 0;
        long Bytes = 0;
    };

    Work TakeWork()
    {
        Work work;
        std::istringstream(Do("frames")) >> work.Frames;
        std::istringstream(Do("shaped")) >> work.Texts >> work.Bytes;
        return work;
    }

    /// The work of the frames in the call settled, over the 10 s before the far end floods a turn with 200,000
    /// fragments, and then from then until the turn has grown to its bound and been cut off, within a second.
    std::pair<Work, Work> WorkAroundAFlood()
    {
        StartCall("tablet");
        OpenIntroduction(Floods);
        Do(R"(click #roleplay-start
              wait-log [Anam] data channel open
              sleep 4)");
        TakeWork();
        Do("sleep 10");
        const auto calm = TakeWork();
        // A loaded machine's sanitized build may take minutes to reach the turn's bound.
        for (int waited = 0; _player->Log().find("bytes: the rest of it is dropped") == std::string::npos; ++waited) {
            if (waited == CutPatienceSeconds)
                throw std::runtime_error("the turn was never cut off");
            Do("sleep 1");
        }
        return {calm, TakeWork()};
    }
};

/// Its SCTP ABORT and DTLS close_notify end the call at once.
TEST_F(FarEnd, OneThatClosesItsPeerConnectionEndsTheCallAtOnce)
{
    ExpectEndedBy(LostTo(Leaves, "[Anam] the avatar service left the call: "), "left");
}

/// It stops answering and sending without closing anything. The call ends for its silence, as its reason says, which
/// the player's watch notices well before the consent to send lapses.
TEST_F(FarEnd, OneThatGoesQuietEndsTheCallBeforeConsentLapses)
{
    ExpectEndedBy(LostTo(GoesQuiet, "[Anam] the avatar service has sent nothing for "), "quiet");
}

/// The turn is cut off at its bound while the flood still comes; the main thread takes a frame's share of the flood
/// at a time, so that the frames keep coming, and with most of the flood still waiting the player ends when the system
/// asks it to. The work is counted, not timed: the frames of the flood shape a few short texts each, as the turn grows
/// by a piece at a time, and none shapes the whole turn.
TEST_F(FarEnd, OneThatFloodsATurnIsCutOffAndThePlayerStillEndsWhenAsked)
{
    const auto [calm, flood] = WorkAroundAFlood();
    const auto trace = fmt::format("calm: {} frames, {} texts of {} bytes; flood: {} frames, {} texts of {} bytes",
                                   calm.Frames, calm.Texts, calm.Bytes, flood.Frames, flood.Texts, flood.Bytes);
    EXPECT_GT(flood.Frames, 0) << trace;
    EXPECT_GT(flood.Texts, calm.Texts) << trace;
    EXPECT_LE(flood.Texts, calm.Texts + TextsPerFloodFrame * flood.Frames) << trace;
    EXPECT_LE(flood.Bytes,
              calm.Bytes + flood.Texts * static_cast<long>(AiConversation::AnamTranscriptPanel::PieceBytes))
        << trace;
    // Against a hang, not a speed: an orderly end waits for the call's far end at the most. aiortc takes some 100 s to
    // send its flood, and the player ends before it could.
    EXPECT_TRUE(_player->Terminate(std::chrono::seconds(20)).has_value()) << "still running 20 s after SIGTERM";
    WaitFor([&] { return Conversations().AsArray().back()["ended"].AsBool(); });
    EXPECT_FALSE(SetOffIfAt(Conversations().AsArray().back(), "flooded"))
        << "the flood was over before the player ended";
}

class ChannelEnds : public FarEnd, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

/// The far end keeps DTLS, ICE and its sound up, but ends what the transcript and the hang-up come on: an SCTP ABORT
/// takes the channel with the association, or the channel is closed alone. Either ends the call as a closed channel,
/// before the far end leaves the call altogether.
TEST_P(ChannelEnds, TheCallEndsAsLostAtOnce)
{
    const auto [name, mode] = GetParam();
    const auto conversation = LostTo(name, "[Anam] the avatar service left the call: it closed the data channel");
    ExpectEndedBy(conversation, mode, "left");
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
