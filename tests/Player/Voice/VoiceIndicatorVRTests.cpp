/*
 * Steps a voice indicator by hand inside a test runtime and checks where it sits, what it shows
 * and for how long. The fixture builds the runtime, a log capture and the indicator for each test;
 * Run then feeds UpdateFollow small frames, so time passes only as a test asks. Placement is
 * compared with the main camera's node, and the easing curves are checked on their own without a
 * fixture.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/Voice/VoiceIndicatorVR.h"

#include <gmock/gmock.h>

#include <cmath>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using Player::VoiceIndicatorVR;
using testing::ElementsAre;

class VoiceIndicatorVRTest : public testing::Test {
protected:
    /// Runs the indicator's step for that long, a frame at a time.
    void Run(float seconds, float frame = 0.02f)
    {
        // The margin stops rounding from adding a frame: fifty additions of 0.02f may land just
        // under 1, and a bare comparison would then run a fifty-first step.
        for (float passed = 0; passed < seconds - 1e-4f; passed += frame)
            indicator->UpdateFollow(frame);
    }

    TestRuntime engine{DeviceType::MetaQuest};
    LogCapture log;
    // Declared last, so the runtime and the log capture already exist while it is built and
    // outlive it; warnings from its constructor can therefore be seen.
    std::unique_ptr<VoiceIndicatorVR> indicator = std::make_unique<VoiceIndicatorVR>();
};

TEST_F(VoiceIndicatorVRTest, StartsPlacedBelowTheGazeAndTrailsTheHead)
{
    EXPECT_TRUE(log.Warnings().empty());
    const Node& head = Camera::Main()->GetNode();
    const Vec3 expected = head.Position() + head.Rotation() * Euler(18, 0) * Axis::Forward * 1.2f;
    // No step has run yet, so the constructor alone must have placed it.
    EXPECT_NEAR(glm::distance(indicator->GetNode()->Position(), expected), 0, 1e-4f);

    Camera::Main()->GetNode().SetRotation(Euler(0, 60));
    const Vec3 target = head.Position() + head.Rotation() * Euler(18, 0) * Axis::Forward * 1.2f;
    const float before = glm::distance(indicator->GetNode()->Position(), target);
    // One step of 0.12 s must close half of the remaining distance.
    indicator->UpdateFollow(0.12f);
    EXPECT_NEAR(glm::distance(indicator->GetNode()->Position(), target), before / 2, 1e-3f);
}

TEST_F(VoiceIndicatorVRTest, RingsSwellWithLoudnessOnlyWhileListening)
{
    indicator->SetLoudness(1);
    Run(1);
    for (size_t ring = 0; ring < 3; ++ring)
        EXPECT_EQ(indicator->RingOpacity(ring), 0);

    indicator->SetListening(true);
    indicator->SetLoudness(1);
    Run(1.5f);
    EXPECT_NEAR(indicator->RingScale(0), 1.9f, 1e-3f);
    EXPECT_NEAR(indicator->RingScale(1), 2.5f, 1e-3f);
    EXPECT_NEAR(indicator->RingScale(2), 3.2f, 1e-3f);
    EXPECT_NEAR(indicator->RingOpacity(2), 1, 1e-3f);
}

TEST_F(VoiceIndicatorVRTest, PillsAppearForCommandsAndFadeWhenTheyGo)
{
    indicator->SetCommandPills(std::vector<std::string>{" ", ""});
    EXPECT_TRUE(indicator->PillLabels().empty());
    indicator->SetCommandPills(std::vector<std::string>{"Next", " ", "Close panel"});
    Run(0.5f);
    EXPECT_THAT(indicator->PillLabels(), ElementsAre("Next", "Close panel"));

    indicator->SetCommandPills(std::nullopt);
    // The labels outlive the request by the fade: still there after 0.1 s, gone by 0.22 s.
    Run(0.1f);
    EXPECT_THAT(indicator->PillLabels(), ElementsAre("Next", "Close panel"));
    Run(0.12f);
    EXPECT_TRUE(indicator->PillLabels().empty());
}

TEST_F(VoiceIndicatorVRTest, ATooltipHoldsTwoSecondsFromItsLatestShow)
{
    indicator->ShowRecognized("Go left");
    Run(1);
    indicator->ShowError("Say it again");
    EXPECT_TRUE(indicator->IsTooltipError());
    // By now 2.9 s have passed since the first tooltip, so one still showing proves that the
    // second restarted the two seconds.
    Run(1.9f);
    EXPECT_TRUE(indicator->IsTooltipShown());
    EXPECT_EQ(indicator->TooltipText(), "Say it again");
    Run(0.2f);
    EXPECT_FALSE(indicator->IsTooltipShown());
}

TEST_F(VoiceIndicatorVRTest, AVoiceThatIsOffSaysSoUntilTheEnd)
{
    indicator->SetListening(true);
    indicator->SetCommandPills(std::vector<std::string>{"Replay scene"});
    indicator->ShowVoiceOff("Voice control is off.");
    Run(1);
    EXPECT_FALSE(indicator->IsListening());
    EXPECT_THAT(indicator->PillLabels(), testing::IsEmpty());

    // Whatever the controller asks later, the notice stays and the microphone does not invite speech.
    indicator->SetListening(true);
    indicator->ShowError("We couldn’t hear your answer");
    Run(3);
    EXPECT_FALSE(indicator->IsListening());
    EXPECT_EQ(indicator->NoticeText(), "Voice control is off.");
}

TEST(VoiceIndicatorEasingTest, SettleAtOne)
{
    EXPECT_NEAR(VoiceIndicatorVR::SpringPop(0), 0.7f, 1e-6f);
    EXPECT_NEAR(VoiceIndicatorVR::SpringPop(1), 1, 0.01f);
    EXPECT_NEAR(VoiceIndicatorVR::OutBack(0), 0, 1e-5f);
    EXPECT_NEAR(VoiceIndicatorVR::OutBack(1), 1, 1e-6f);
    // The curve overshoots its end value before it settles.
    EXPECT_GT(VoiceIndicatorVR::OutBack(0.7f), 1);
}

} // namespace
} // namespace ViviruZI::Testing
