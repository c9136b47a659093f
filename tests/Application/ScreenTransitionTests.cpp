/*
 * Runs a fade and then a slide between two screens in a 400 by 300 pixel container, looking at the
 * resolved styles in mid-change and again after the end. Both rounds use the same old screen, so
 * whatever the fade left behind on it would spoil the slide.
 */
#include "Application/Presentation/Transitions/ScreenTransition.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Support/TestPanel.h"

#include <gtest/gtest.h>

namespace ViviruZI::Application {
namespace {

using namespace Testing;
using namespace Toolkit;

TEST(ScreenTransition, AChangeMovesFromItsFirstFrameAndLeavesNoInlineStyleBehind)
{
    TestRuntime engine;
    TestPanel ui(engine.Loop());
    const Ref<> container = ui.Root()->Add().WithStyle("width: 400px; height: 300px");
    const Ref<> old = container->Add().WithStyle("flex-grow: 1");
    ui.Frame();

    for (const auto type : {TransitionType::Fade, TransitionType::SlideLeft}) {
        const Ref<> next = container->Add().WithStyle("flex-grow: 1");
        const auto changed = ScreenTransition::TransitionAsync(container, old, next, type, 300ms);

        // The frame in which the change begins, and the next.
        ui.Frame();
        // Just 16 of the 300 milliseconds have passed, so values strictly between start and end
        // prove that movement began without a lost frame.
        ui.Advance(16ms);
        const auto& entering = next->Resolved();
        const auto& leaving = old->Resolved();
        if (type == TransitionType::Fade) {
            EXPECT_GT(entering.Opacity, 0);
            EXPECT_LT(entering.Opacity, 1);
            EXPECT_GT(leaving.Opacity, 0);
            EXPECT_LT(leaving.Opacity, 1);
        } else {
            // The new screen comes in from the right, between 0 and 400 pixels, while the old one
            // has already moved left of 0.
            EXPECT_GT(entering.Translate.X.Of(400), 0);
            EXPECT_LT(entering.Translate.X.Of(400), 400);
            EXPECT_LT(leaving.Translate.X.Of(400), 0);
        }

        // Together with the first 16 milliseconds this goes past the full duration.
        ui.Advance(300ms);
        ASSERT_TRUE(changed.IsCompleted());
        changed.Get();
        for (const Ref<>& screen : {next, old}) {
            EXPECT_EQ(screen->Resolved().Opacity, 1);
            EXPECT_EQ(screen->Resolved().Translate.X.Of(400), 0);
        }
        // Leaves the old screen alone in the container for the next round.
        next->Detach();
    }
}

} // namespace
} // namespace ViviruZI::Application
