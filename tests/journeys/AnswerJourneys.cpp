#include "journeys/PeerCall.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace ViviruZI::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Far ends whose answers are legal but unusual, or refuse part of what was offered, and one that sends what its
// answer rejected. The far end is aiortc, which shares no code with the player's stack.
constexpr const char* RejectedVideo = "Rejected video";
constexpr const char* RejectedSound = "Rejected sound";
constexpr const char* RejectedEverything = "Rejected everything";
constexpr const char* RenumberedOpus = "Renumbered Opus";
constexpr const char* RenumberedOpusSentAsOffered = "Renumbered Opus sent as offered";
constexpr const char* NewSsrc = "New SSRC";
constexpr const char* SendOnly = "Send only";
constexpr const char* UnofferedCodec = "Unoffered codec";
constexpr const char* ClashingOpus = "Clashing Opus";

constexpr const char* Hello = "Hello, I am Dana. My pallets are late again.";
constexpr const char* Bye = "Thank you, that helps. Goodbye.";

std::string CallWith(JsonObject modes)
{
    modes.emplace_back("farEnd", "aiortc");
    modes.emplace_back("waitForTraineeSeconds", 5);
    modes.emplace_back("persona", JsonArray{Hello, Bye});
    return JsonValue(std::move(modes)).Dump();
}

void AnswerContent(const TempDirectory& content)
{
    WriteRoleplay(content, RejectedVideo, "41",
                  CallWith({{"answerRejects", JsonArray{"video"}}, {"sendRejectedVideo", true}}));
    WriteRoleplay(content, RejectedSound, "42", CallWith({{"answerRejects", JsonArray{"audio"}}}));
    WriteRoleplay(content, RejectedEverything, "43",
                  CallWith({{"answerRejects", JsonArray{"audio", "video", "application"}}}));
    WriteRoleplay(content, RenumberedOpus, "44", CallWith({{"opusPayloadType", 109}}));
    WriteRoleplay(content, RenumberedOpusSentAsOffered, "48",
                  CallWith({{"opusPayloadType", 109}, {"sendsOfferedOpus", true}}));
    // The SSRC changes before the persona first speaks, so that all it says comes in the new stream.
    WriteRoleplay(content, NewSsrc, "45", CallWith({{"greetAfterSeconds", 3}, {"changeSsrcAfterSeconds", 1}}));
    WriteRoleplay(content, SendOnly, "46", CallWith({{"audioDirection", "sendonly"}}));
    WriteRoleplay(content, UnofferedCodec, "47", CallWith({{"answerVideoCodec", "H264"}}));
    // 96 is the number that the offer gives VP8, in the same bundle.
    WriteRoleplay(content, ClashingOpus, "49", CallWith({{"opusPayloadType", 96}}));
}

bool HaveAiortc()
{
    return std::system("python3 -c 'import aiortc' >/dev/null 2>&1 || /usr/bin/python3 -c 'import aiortc' "
                       ">/dev/null 2>&1") == 0;
}

class Answers : public PeerCall {
protected:
    Answers() : PeerCall(AnswerContent) {}

    void SetUp() override
    {
        if (!HaveAiortc())
            GTEST_SKIP() << "No python3 with aiortc here: scripts/setup --tests installs it";
    }

    /// The call of `name`, greeting to goodbye and hang-up, heard by its sound: the persona's tone in the mixer
    /// throughout. Gives the service's account of it.
    JsonValue HoldACallBySound(std::string_view name)
    {
        StartCall("tablet");
        OpenIntroduction(name);
        Do(fmt::format(R"(click #roleplay-start
                          wait-log [Anam] first audible sound
                          wait text={}
                          wait text={}
                          wait-log [Anam] the persona asked to hang up
                          wait-log [roleplay] score panel up)",
                       Hello, Bye));
        EXPECT_EQ(EndReason(), "PERSONA_ENDED");
        const auto [share, level] = PersonaInTheMixer();
        EXPECT_GT(share, 0.8);
        EXPECT_GT(level, PersonaFloor);
        return LastConversation();
    }

    /// Half a second of packets at least, whatever a busy machine drops at the source, and the trainee's tone in them.
    static void ExpectTheTraineeHeard(const JsonValue& conversation)
    {
        EXPECT_GT(conversation["inboundAudio"]["packets"].AsInt(), 25) << conversation.Dump();
        EXPECT_NEAR(conversation["traineeTone"]["hertz"].AsDouble(), TraineeHertz, 15) << conversation.Dump();
    }

    /// A call whose answer leaves it no sound ends as soon as the answer is read, and the room says why.
    void ExpectTheCallRefused(std::string_view name, std::string_view reason)
    {
        ExpectErrorsAbout(std::string("[Anam] ") + std::string(reason));
        StartCall("tablet");
        OpenIntroduction(name);
        Do(fmt::format(R"(click #roleplay-start
                          wait-log [Anam] {}
                          wait-log [roleplay] score panel up
                          wait text=The conversation service did not accept the call's sound, so it ended.)",
                       reason));
        EXPECT_EQ(EndReason(), "CONNECTION_LOST");
        EXPECT_THAT(_player->Log(), Not(HasSubstr("[Anam] connection connected")));
    }
};

// The far end's video packets still arrive on the bundle after its answer rejected video: the player drops them and
// the call goes on with its sound.
TEST_F(Answers, VideoPacketsOfARejectedSectionAreDroppedAndTheCallGoesOnBySound)
{
    const auto conversation = HoldACallBySound(RejectedVideo);
    ExpectTheTraineeHeard(conversation);
    EXPECT_THAT(_player->Log(), HasSubstr("the answer rejects the video section"));
    EXPECT_THAT(_player->Log(), HasSubstr("which its answer did not accept: dropped"));
    EXPECT_THAT(_player->Log(), Not(HasSubstr("[Anam] avatar video track")));
}

TEST_F(Answers, AnAnswerThatRejectsTheSoundEndsTheCallAtOnceSayingSo)
{
    ExpectTheCallRefused(RejectedSound, "the avatar service's answer refused the call's sound");
}

TEST_F(Answers, AnAnswerThatRejectsEverythingEndsTheCallAtOnceSayingSo)
{
    ExpectTheCallRefused(RejectedEverything, "the avatar service's answer accepted nothing of the call");
}

// Inside one bundle a payload type stands for one codec: an answer that gives Opus the number of the offer's VP8 would
// have the persona's sound taken for pictures, and is refused as it is read, with the clash named.
TEST_F(Answers, AnAnswerWhosePayloadTypesClashInTheBundleEndsTheCallNamingTheClash)
{
    ExpectTheCallRefused(ClashingOpus, "the avatar service's answer cannot be used: payload type 96 stands for both "
                                       "OPUS (audio) and VP8 (video) in one bundle");
}

// RFC 3264 lets the answer give Opus another number: the persona is heard on it, and the trainee sent on it.
TEST_F(Answers, OpusOnTheAnswersOwnNumberIsHeardAndSentOnIt)
{
    const auto conversation = HoldACallBySound(RenumberedOpus);
    ExpectTheTraineeHeard(conversation);
    EXPECT_EQ(conversation["inboundAudio"]["payloadTypes"].Dump(), "[109]") << conversation.Dump();
}

// Each end sends on the numbers that the other's description gave (RFC 3264 §5.1): a far end that answers Opus as 109
// while it sends on the offer's 111 is heard, and hears the trainee on its 109.
TEST_F(Answers, OpusSentOnTheOffersNumberWhileTheAnswerRenumbersItIsHeard)
{
    const auto conversation = HoldACallBySound(RenumberedOpusSentAsOffered);
    ExpectTheTraineeHeard(conversation);
    EXPECT_EQ(conversation["inboundAudio"]["payloadTypes"].Dump(), "[109]") << conversation.Dump();
    EXPECT_THAT(_player->Log(), Not(HasSubstr("which its answer did not accept")));
}

// A replaced track comes with a new SSRC: the persona's voice goes on in the one voice track.
TEST_F(Answers, APersonaWhoseSsrcChangesIsHeardThroughout)
{
    HoldACallBySound(NewSsrc);
    const auto log = _player->Log();
    const auto first = log.find("[Anam] avatar voice track");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("[Anam] avatar voice track", first + 1), std::string::npos);
}

// A far end that answers its audio sendonly declined to hear the trainee: nothing of the microphone goes to it.
TEST_F(Answers, NoSoundGoesToAFarEndThatAnswersSendonly)
{
    const auto conversation = HoldACallBySound(SendOnly);
    EXPECT_EQ(conversation["inboundAudio"]["packets"].AsInt(), 0) << conversation.Dump();
    EXPECT_THAT(_player->Log(), HasSubstr("the far end does not take the trainee's sound"));
}

// H.264 is offered only where the player can decode it; an answer that names it otherwise is refused, and the call
// goes on with its sound.
TEST_F(Answers, AVideoCodecNeverOfferedIsRefusedAndTheCallGoesOnBySound)
{
    const bool offered = std::system("gst-inspect-1.0 avdec_h264 >/dev/null 2>&1") == 0;
    HoldACallBySound(UnofferedCodec);
    if (!offered) {
        EXPECT_THAT(_player->Log(), HasSubstr("the answer names the video codec H264"));
        EXPECT_THAT(_player->Log(), Not(HasSubstr("[Anam] avatar video track")));
    }
}

} // namespace
} // namespace ViviruZI::Testing
