/*
 * Checks two rules that depend on time: how soon missing controllers change the input mode, and
 * how closely sounds may follow each other. Time moves only through the rig, so the limits can be
 * tested to the frame.
 */
#include "Engine/Support/TestMedia.h"
#include "XR/Feedback/VRAudioFeedbackService.h"
#include "XR/Input/InputModeService.h"
#include "XR/MetaXR/MetaXRFeature.h"
#include "XR/Support/TestRig.h"

#include <algorithm>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

using InputModeService::EffectiveUseController;

TEST(InputMode, MissingControllersAreNoticedAtTheNextPollUnlessHandsAreTracked)
{
    TestRig rig;
    rig.Simulator().SetControllersOn(false);
    // The poll comes every three seconds. At 2980 ms the old answer still holds, and the next
    // frame of 20 ms brings the new one.
    rig.Advance(2980ms);
    EXPECT_TRUE(EffectiveUseController());
    rig.Step();
    EXPECT_FALSE(EffectiveUseController());

    // With the feature running, tracked hands count like controllers, until gaze is chosen.
    Node::Create("MetaXR").Add<MetaXR::MetaXRFeature>().Init();
    EXPECT_TRUE(EffectiveUseController());
    rig.ChooseGaze();
    EXPECT_FALSE(EffectiveUseController());
}

TEST(AudioFeedback, HoverSoundsAreThrottledAndClicksAreNot)
{
    TestRig rig;
    VRAudioFeedbackService sounds;
    SoundRecorder recorder;
    const auto isHeard = [&](Duration pause, void (VRAudioFeedbackService::*play)()) {
        rig.Step(pause);
        // Cleared after the pause, so that only what is recorded from the call onwards is judged.
        recorder.Samples.clear();
        (sounds.*play)();
        rig.Step(10ms);
        return std::ranges::any_of(recorder.Samples, [](float sample) { return sample > 0.05f; });
    };
    EXPECT_TRUE(isHeard(20ms, &VRAudioFeedbackService::PlayHover));
    // 10 + 40 = 50 ms after the first hover sound, which is too soon.
    EXPECT_FALSE(isHeard(40ms, &VRAudioFeedbackService::PlayHover));
    // 80 ms after the sound that was heard but only 30 after the refused one, so a refused hover
    // does not restart the wait. The click below comes at a gap of 50 ms and is heard all the
    // same.
    EXPECT_TRUE(isHeard(20ms, &VRAudioFeedbackService::PlayHover));
    EXPECT_TRUE(isHeard(40ms, &VRAudioFeedbackService::PlayClick));
}

} // namespace
} // namespace ViviruZI::Testing
