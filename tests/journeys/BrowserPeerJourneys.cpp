#include "Engine/Graphics/Image.h"
#include "journeys/PeerCall.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

// The far end is a headless Chromium's own peer connection, whose fake microphone plays the persona's tone.
constexpr const char* HangsUp = "Browser call";
constexpr const char* Stays = "Browser call without end";
constexpr const char* NoIce = "Browser call without ICE";
constexpr const char* Silent = "A silent service";

void BrowserContent(const TempDirectory& content)
{
    WriteRoleplay(content, HangsUp, "21", PeerCall::WholeCall("browser"));
    WriteRoleplay(content, Stays, "22", R"({"farEnd": "browser", "hangUp": false, "waitForTraineeSeconds": 600})");
    WriteRoleplay(content, NoIce, "23", R"({"farEnd": "browser", "withholdCandidates": true})");
    WriteRoleplay(content, Silent, "24", R"({"silent": true})");
}

class BrowserPeer : public PeerCall {
protected:
    BrowserPeer() : PeerCall(BrowserContent) {}
};

class BrowserPeerOn : public BrowserPeer, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrowserPeerOn, AWholeCallWithABrowserAtTheFarEnd)
{
    const auto conversation = HoldAWholeCall(GetParam(), HangsUp);
    EXPECT_EQ(conversation["farEnd"].ToText(), "browser");
    // Sound stamped by when it was handed over rather than by its own length overlaps, and the browser drops it.
    EXPECT_LE(conversation["inboundAudio"]["discarded"].AsInt(), conversation["inboundAudio"]["packets"].AsInt() / 50)
        << conversation.Dump();

    // The browser's fake camera draws on green: the middle of the view is its picture, on the stage.
    const auto picture = Engine::Image::Load(Stage());
    ASSERT_TRUE(picture);
    const auto [green, looked] = PixelsLike(
        *picture, [](const Engine::Color32& pixel) { return pixel.G > 2 * pixel.R + 40 && pixel.G > 2 * pixel.B + 40; },
        0.3);
    EXPECT_GT(green, looked * 8 / 10) << green << " of " << looked;
}

INSTANTIATE_TEST_SUITE_P(On, BrowserPeerOn, ::testing::Values("tablet", "quest"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(BrowserPeer, TheTraineeLeavesAndTheBrowserLearnsAtOnce)
{
    StartCall("tablet");
    OpenIntroduction(Stays);
    Do(R"(click #roleplay-start
          wait-log [Anam] first audible sound
          click #roleplay-close
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "TRAINEE_LEFT");
    ExpectTheFarEndKnewAtOnce(LastConversation());
}

TEST_F(BrowserPeer, AFarEndThatNeverAnswersIceEndsTheCall)
{
    ExpectErrorsAbout("[Anam] the connection never came up");
    StartCall("tablet");
    OpenIntroduction(NoIce);
    Do(R"(click #roleplay-start
          wait-log [Anam] negotiated
          sleep 15
          wait-log [Anam] the connection never came up
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
}

/// It takes the socket and the offer and then says nothing: the call ends at the session's bound, not the cap's.
TEST_F(BrowserPeer, ASilentServiceEndsTheCallAtItsBound)
{
    ExpectErrorsAbout("[Anam] the avatar service never answered the offer (20 s)");
    StartCall("tablet");
    OpenIntroduction(Silent);
    Do(R"(click #roleplay-start
          wait-log [Anam] the socket opened
          sleep 15
          wait-log [Anam] the avatar service never answered the offer (20 s)
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
}

} // namespace
} // namespace ViviruZI::Testing
