#include "Engine/Graphics/Image.h"
#include "Engine/Support/Spoken.h"
#include "journeys/PeerCall.h"

#include <fmt/format.h>

#include <cmath>

namespace ViviruZI::Testing {
namespace {

// The far end is a headless Chromium's own peer connection, whose fake microphone plays the persona's tone.
constexpr const char* HangsUp = "Browser call";
constexpr const char* Stays = "Browser call without end";
constexpr const char* NoIce = "Browser call without ICE";
constexpr const char* Silent = "A silent service";
constexpr const char* Words = "Browser call with words";

/// What the trainee says over and over, at -20 dBFS: its peak at a tenth of full scale, which the gain control brings
/// to its target.
constexpr float SpokenPeak = 0.1f;
/// The peak that the player's gain control brings speech to.
constexpr float TargetPeak = 0.9f;
constexpr const char* Sentence = "Good morning Dana. I am sorry your pallets are late again. Let me find out what "
                                 "happened, and I will call you back before noon.";
/// How far the trainee's level at the far end may lie from the sentence brought to the gain's target.
constexpr double LevelToleranceDecibels = 3;
/// The page's own measure: the root-mean-square of its blocks that are louder than -40 dBFS.
constexpr size_t PageBlock = 1024;
constexpr double PageSilence = 0.01;

void BrowserContent(const TempDirectory& content)
{
    WriteRoleplay(content, HangsUp, "21", PeerCall::WholeCall("browser"));
    WriteRoleplay(content, Stays, "22", R"({"farEnd": "browser", "hangUp": false, "waitForTraineeSeconds": 600})");
    WriteRoleplay(content, NoIce, "23", R"({"farEnd": "browser", "withholdCandidates": true})");
    WriteRoleplay(content, Silent, "24", R"({"silent": true})");
    // The trainee never falls quiet for long enough to end a turn, so each turn lasts its wait.
    WriteRoleplay(content, Words, "25", R"({"farEnd": "browser", "waitForTraineeSeconds": 8,
        "persona": ["Hello, I am Dana.", "I see.", "Thank you, that helps. Goodbye."]})");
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

// The sentence plays from the microphone's first frame on, over and over: whenever the call lets it through, from the
// first frame or after the persona's turn, it arrives unclipped and at the level the gain control aims at.
TEST_F(BrowserPeer, TheTraineesWordsArriveUnclippedAtTheirTargetLevel)
{
    auto sentence = SpokenByEspeak(Sentence);
    float peak = 0;
    for (float sample : sentence)
        peak = std::max(peak, std::abs(sample));
    for (auto& sample : sentence)
        sample *= SpokenPeak / peak;
    std::vector<float> microphone;
    while (microphone.size() < static_cast<size_t>(120 * Rate))
        microphone.insert(microphone.end(), sentence.begin(), sentence.end());
    StartCall("tablet", microphone);
    OpenIntroduction(Words);
    Do(R"(click #roleplay-start
          wait-log [Anam] first audible sound
          wait-log [Anam] the persona asked to hang up
          wait-log [roleplay] score panel up)");
    EXPECT_EQ(EndReason(), "PERSONA_ENDED");
    const auto conversation = LastConversation();
    const auto& heard = conversation["traineeLevel"];
    EXPECT_EQ(heard["clipped"].AsInt(), 0) << conversation.Dump();
    EXPECT_GT(heard["peak"].AsDouble(), 0.5) << conversation.Dump();

    auto target = sentence;
    for (auto& sample : target)
        sample *= TargetPeak / SpokenPeak;
    EXPECT_NEAR(20 * std::log10(heard["rms"].AsDouble() / SoundingLevel(target, target, PageBlock, PageSilence)), 0,
                LevelToleranceDecibels)
        << conversation.Dump();
}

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
