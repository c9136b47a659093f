#include "Engine/Graphics/Image.h"
#include "journeys/PeerCall.h"

#include <cstdlib>

namespace ViviruZI::Testing {
namespace {

// The far end is aiortc, a WebRTC stack in Python with its own ICE, DTLS, SRTP, SCTP and SDP. Its voice is the
// persona's tone, and its picture the face that the service draws: skin on a dark blue ground.
constexpr const char* HangsUp = "Aiortc call";
// The answer reaches the player with fingerprints that are not the far end's, as a man in the middle of the
// signalling would send it, and the far end takes either role of the DTLS handshake.
constexpr const char* OverheardActive = "Aiortc call overheard, the far end active";
constexpr const char* OverheardPassive = "Aiortc call overheard, the far end passive";

void AiortcContent(const TempDirectory& content)
{
    WriteRoleplay(content, HangsUp, "31", PeerCall::WholeCall("aiortc"));
    WriteRoleplay(content, OverheardActive, "32",
                  R"({"farEnd": "aiortc", "hangUp": false, "fingerprint": "random-sha-256", "dtlsRole": "active"})");
    WriteRoleplay(content, OverheardPassive, "33",
                  R"({"farEnd": "aiortc", "hangUp": false, "fingerprint": "random-sha-512", "dtlsRole": "passive"})");
}

class Aiortc : public PeerCall, public ::testing::WithParamInterface<const char*> {
protected:
    Aiortc() : PeerCall(AiortcContent) {}

    void SetUp() override
    {
        if (!HaveAiortc())
            GTEST_SKIP() << "No python3 with aiortc here: scripts/setup --tests installs it";
    }
};

TEST_P(Aiortc, AWholeCallWithAiortcAtTheFarEnd)
{
    const auto conversation = HoldAWholeCall(GetParam(), HangsUp);
    EXPECT_EQ(conversation["farEnd"].ToText(), "aiortc");
    EXPECT_TRUE(conversation["errors"].AsArray().empty()) << conversation.Dump();
    // The trainee's packets name their section of the bundle with the MID header extension that the offer announces,
    // as aiortc read it off the wire: every one of them, the first too.
    const auto& mids = conversation["inboundAudio"]["mids"].AsArray();
    ASSERT_EQ(mids.size(), 1u) << conversation.Dump();
    EXPECT_FALSE(mids[0].ToText().empty()) << conversation.Dump();
    EXPECT_EQ(conversation["inboundAudio"]["withoutMid"].AsInt(), 0) << conversation.Dump();

    // The drawn face on its ground, wherever the stage puts it: each a good part of the view.
    const auto picture = Engine::Image::Load(Stage());
    ASSERT_TRUE(picture);
    const auto near = [](const Engine::Color32& pixel, int r, int g, int b) {
        return std::abs(pixel.R - r) < 25 && std::abs(pixel.G - g) < 25 && std::abs(pixel.B - b) < 25;
    };
    const auto [skin, looked] = PixelsLike(*picture, [&](const auto& pixel) { return near(pixel, 232, 190, 160); }, 0);
    const auto [ground, _] = PixelsLike(*picture, [&](const auto& pixel) { return near(pixel, 38, 52, 74); }, 0);
    EXPECT_GT(skin, looked / 25) << skin << " of " << looked;
    EXPECT_GT(ground, looked / 25) << ground << " of " << looked;
}

INSTANTIATE_TEST_SUITE_P(On, Aiortc, ::testing::Values("tablet", "quest"),
                         [](const auto& info) { return std::string(info.param); });

class AiortcOverheard : public Aiortc {};

// The certificate that the far end presents is refused during the handshake, whichever end of it the player is: the
// trainee's voice and the channel never reach the far end, and the trainee is told that the call was lost.
TEST_P(AiortcOverheard, ACertificateThatTheAnswerDoesNotNameEndsTheCallBeforeAnythingIsSent)
{
    ExpectErrorsAbout("[Anam] the far end's certificate is not the one its answer names");
    StartCall("tablet");
    OpenIntroduction(GetParam());
    Do(R"(click #roleplay-start
          wait-log the far end's DTLS certificate is refused: it matches none of the fingerprints
          wait-log [Anam] the far end's certificate is not the one its answer names
          wait text=The connection to the conversation was lost, so it ended.)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
    const auto conversation = LastConversation();
    EXPECT_EQ(conversation["farEnd"].ToText(), "aiortc");
    EXPECT_TRUE(conversation["channelOpenedAt"].IsNull()) << conversation.Dump();
    ASSERT_TRUE(conversation["inboundAudio"].IsObject()) << conversation.Dump();
    EXPECT_EQ(conversation["inboundAudio"]["packets"].AsInt(), 0) << conversation.Dump();
}

INSTANTIATE_TEST_SUITE_P(FarEnd, AiortcOverheard, ::testing::Values(OverheardActive, OverheardPassive),
                         [](const auto& info) { return std::string(info.index ? "Passive" : "Active"); });

} // namespace
} // namespace ViviruZI::Testing
