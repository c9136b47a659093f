/*
 * Measures fades by what reaches the screen: a white panel fills the view, and the darkness of one
 * pixel is the alpha of the black in front of it. The tests step time by hand and compare that
 * value for the awaitable fade and for the cover on the camera. Errors are captured as well,
 * because an ended fade has to stay quiet.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "XR/Fades/VRFade.h"
#include "XR/Fades/VRPassthroughTransition.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

/// Everything is seen against a white panel that is sorted as high as any.
class FadeTest : public Test {
protected:
    FadeTest()
    {
        rig.AddPanel(1, 32000)->Style().SetBackgroundColor(Colors::White);
        rig.Step();
    }

    // White gives 0 and full black gives 1. Only red is read, as black over white is grey.
    float Darkness() { return 1 - rig.PixelAt(250, 120).R / 255.0f; }
    static auto IsAbout(float alpha) { return FloatNear(alpha, 0.01f); }

    TestRig rig;
    LogCapture log;
    std::shared_ptr<VRFade> fade = std::make_shared<VRFade>();
};

TEST_F(FadeTest, AFadeIsLinearAndALongFrameDoesNotMakeItJump)
{
    // Before Initialize there is nothing to fade, and the task must be complete at once rather
    // than leave a caller waiting.
    EXPECT_TRUE(fade->FadeToBlackAsync(1).IsCompleted());
    ASSERT_TRUE(fade->Initialize());
    const auto closing = fade->FadeToBlackAsync(0.5f);
    // The call itself already counts one frame of 20 ms, so nine more make 200 of 500 ms, which is
    // 0.4.
    rig.StepFrames(9);
    EXPECT_THAT(Darkness(), IsAbout(0.4f));
    // A frame of 500 ms would finish the fade, but it moves on by only 0.1, the share of 50 ms.
    rig.Step(500ms);
    EXPECT_THAT(Darkness(), IsAbout(0.5f));
    rig.Await(closing);
    EXPECT_THAT(Darkness(), IsAbout(1));
    EXPECT_TRUE(fade->FadeFromBlackAsync(0).IsCompleted());
    EXPECT_THAT(Darkness(), IsAbout(0));
}

TEST_F(FadeTest, CancellingOrDisposingEndsAFadeQuietly)
{
    fade->Initialize();
    CancellationTokenSource source;
    const auto cancelled = fade->FadeToBlackAsync(0.1f, source.Token());
    source.Cancel();
    rig.Await(cancelled);
    // One frame of 20 ms out of 100 had passed, and cancelling leaves the darkness there instead
    // of finishing or undoing it.
    EXPECT_THAT(Darkness(), IsAbout(0.2f));

    const auto disposed = fade->FadeToBlackAsync(10);
    // Disposing has to complete the task of the ten-second fade, or its awaiter would hang. The
    // fade then starts clear when initialised again.
    fade->Dispose();
    fade->Initialize();
    rig.Await(disposed, 100ms);
    EXPECT_THAT(Darkness(), IsAbout(0));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(FadeTest, TheCoverStartsOpaqueAndClosesAgainFromWhereItIs)
{
    auto& cover = Camera::Main()->GetNode().Add<VRPassthroughTransition>();
    EXPECT_THAT(Darkness(), IsAbout(1));
    cover.FadeFromBlack(0.5f);
    rig.StepFrames(14);
    EXPECT_THAT(Darkness(), IsAbout(0.4f));

    bool isBlack = false;
    // From 0.4 the missing 0.6 takes 0.6 * 250 = 150 ms, so the callback is still due after 140 ms
    // and has come one frame later.
    cover.FadeToBlack(0.25f, [&] { isBlack = true; });
    rig.Advance(140ms);
    EXPECT_FALSE(isBlack);
    rig.Step();
    EXPECT_TRUE(isBlack);
    rig.Advance(1s);
    EXPECT_THAT(Darkness(), IsAbout(1));

    cover.FadeFromBlack(0);
    // Opening a cover that is already clear must not make it black again first.
    cover.FadeFromBlack(0.5f);
    EXPECT_THAT(Darkness(), IsAbout(0));

    // The wait below is longer than this fade, so a callback that outlived the cover would fail
    // the test.
    cover.FadeToBlack(1, [] { FAIL(); });
    cover.Destroy();
    rig.Advance(2s);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(FadeTest, TheTransitionSwitchesOnceInTheDarkAndSurvivesAFailure)
{
    auto& cover = Camera::Main()->GetNode().Add<VRPassthroughTransition>();
    cover.FadeFromBlack(0);
    std::vector<float> switchedAt;
    // The switch throws on purpose: the cover must still open again, and the error belongs in the
    // log.
    cover.Play([&] {
        switchedAt.push_back(Darkness());
        throw std::runtime_error("no cameras");
    });
    // A second Play during the first is dropped, not queued, so its callback must not run.
    cover.Play([] { FAIL(); });
    rig.Advance(1s);
    EXPECT_TRUE(cover.IsPlaying());
    rig.Advance(100ms);
    EXPECT_FALSE(cover.IsPlaying());
    EXPECT_THAT(switchedAt, ElementsAre(1));
    EXPECT_THAT(Darkness(), IsAbout(0));
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("no cameras")));
}

} // namespace
} // namespace ViviruZI::Testing
