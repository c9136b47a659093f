/*
 * Checks which element a point in a panel hits, and which ancestor a hit is handed to. One test
 * overlaps boxes under a single root, runs a frame so that they are laid out, and asks the gaze
 * manager's picker about a list of points. The other hangs an element under a button and climbs
 * from a child of that element.
 */
#include "Toolkit/Events/Clickable.h"
#include "XR/Cursor/CursorPicker.h"
#include "XR/Gaze/VRGazeManager.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

// Refuses its left half, so a pick there has to go on to whatever lies behind.
class RightHalfOnly : public Element {
    bool ContainsPoint(Vec2 local) const override { return local.x > Width() / 2; }
};

TEST(ManualPick, FindsTheTopmostElementThatTakesThePoint)
{
    TestRig rig;
    const auto root = rig.AddPanel();
    const auto back = Placed(root->Add(), {0, 0, 300, 300});
    const auto shaped = Placed(root->Add<RightHalfOnly>(), {0, 0, 100, 50});
    const auto clip = Placed(root->Add().WithClass("vr-pick-clip").Unpickable(), {0, 100, 50, 50});
    const auto clipped = Placed(clip->Add(), {0, 0, 200, 50});
    const auto overflowing = Placed(Placed(root->Add(), {0, 200, 50, 50})->Add(), {0, 0, 200, 50});
    Placed(root->Add().WithClass("course-card").WithStyle("visibility: hidden"), {250, 0, 50, 50});
    Placed(root->Add().WithStyle("display: none"), {0, 0, 400, 400});
    rig.Step();

    // The clip ends at x = 50, so (50, 150) still hits its child while (51, 120) falls to the
    // back, although that child is 200 wide. Without the clip class a child is hit outside its
    // parent, as at x = 150 in a parent 50 wide.
    const std::pair<Vec2, Ref<>> cases[] = {{{80, 20}, shaped},        {{20, 20}, back},  {{50, 150}, clipped},
                                            {{150, 220}, overflowing}, {{51, 120}, back}, {{280, 20}, back},
                                            {{350, 350}, nullptr}};
    for (const auto& [point, expected] : cases)
        EXPECT_TRUE(VRGazeManager::ManualPick(root, point) == expected) << point.x << ", " << point.y;
    EXPECT_TRUE(CursorPicker::FindCardAt(root, {280, 20})) << "the cursor's picker ignores visibility";
}

TEST(FindClickable, ClimbsToTheFirstElementThatAnyRuleClaims)
{
    TestRig rig;
    const auto outer = rig.AddPanel()->Add<Button>("");
    const auto claims = [&](const Ref<>& element) {
        // The climb starts one level below the element, so "itself" takes at least one step up and
        // "outer" two.
        const auto found = VRGazeManager::FindClickable(outer->Add(element)->Add());
        return found == element ? "itself" : found == outer ? "outer" : "none";
    };
    const auto manipulated = Make();
    manipulated->AddManipulator<Clickable>();
    const auto focusable = [] {
        const auto element = Make();
        return element->SetFocusable(true), element;
    };

    EXPECT_STREQ(claims(Make()), "outer");
    EXPECT_STREQ(claims(manipulated), "itself");
    EXPECT_STREQ(claims(Make().WithClass("player-hotspot")), "itself");
    EXPECT_STREQ(claims(Make().WithClass("selectable-item course-card")), "none");
    EXPECT_STREQ(claims(Make().WithClass("gaze-card-overlay")), "none");
    EXPECT_STREQ(claims(focusable()), "itself");
    // Being unpickable outweighs being focusable: the same element is passed over and the button
    // behind it is found.
    EXPECT_STREQ(claims(focusable().Unpickable()), "outer");
}

} // namespace
} // namespace ViviruZI::Testing
