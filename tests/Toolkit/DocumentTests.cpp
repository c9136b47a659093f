/*
 * Checks documents end to end in a real engine: input goes in as touches and key events, and the
 * results are read from captured pixels, focus, and the names that click handlers add to Heard.
 * Draw steps one frame and captures it, so a test changes the tree or posts a key, draws, and then
 * looks. Since transitions, layout and the handing back of focus depend on frames, the number and
 * order of Draw calls are part of what is tested. The fixture also fails a test that has logged an
 * error.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"

#include <ranges>

namespace ViviruZI::Toolkit {
namespace {

using namespace testing;
using Engine::Node;
using Testing::IsColor;

/// The real engine on a black screen of 200 by 100.
struct DocumentTest : Test {
    // Runs after the test body but before the members are destroyed, so App and its documents are
    // still there.
    ~DocumentTest() override { EXPECT_THAT(Logged.Errors(), IsEmpty()); }

    static Document& AddDocument(PanelSettings settings = {}, int sortingOrder = 0)
    {
        return Node::Create("Document").Add<Document>(settings, sortingOrder);
    }

    Engine::Image Draw()
    {
        App.Step();
        return App.Capture();
    }

    // Declared before App, so that it also catches what the engine logs while it starts.
    Testing::LogCapture Logged;
    std::vector<std::string> Heard;
    Testing::TestRuntime App{Engine::DeviceType::AndroidTablet, Engine::PixelSize(200, 100)};
};

TEST_F(DocumentTest, DocumentsAreDrawnAndPickedBySortingOrderThenCreationAndLetTouchesThrough)
{
    const auto add = [&](const std::string& color, float width, int sortingOrder) {
        const auto root = AddDocument({}, sortingOrder).Root();
        const auto box = root->Add().WithStyle("height: 100%; background: " + color);
        box->Style().SetWidth(width);
        box->On<ClickEvent>([this, color] { Heard.push_back(color); });
    };
    // Red has the higher order and lies in front although it was made first; blue, made after lime
    // with the same order, covers lime's first 100 pixels. The tap at 175 meets no box and is not
    // heard. The one at 125 reaches lime through two documents that have nothing there.
    add("red", 50, 1);
    add("lime", 150, 0);
    add("blue", 100, 0);
    const auto picture = Draw();
    EXPECT_THAT(picture.At(25, 50), IsColor(255, 0, 0));
    EXPECT_THAT(picture.At(75, 50), IsColor(0, 0, 255));
    for (const float x : {25.0f, 75.0f, 125.0f, 175.0f})
        App.Tap({x, 50});
    EXPECT_THAT(Heard, ElementsAre("red", "blue", "lime"));
}

TEST_F(DocumentTest, TabDrawsTheFocusAndKeepsItInsideAnOpenPopup)
{
    const auto root = AddDocument().Root().WithStyle("padding: 10px; flex-direction: row; gap: 20px");
    const auto button = [&](const Ref<>& parent, const std::string& name) {
        auto added = parent->Add<Button>().WithStyle("width: 40px; height: 30px; background: white; border-radius: 0");
        added->OnClick([this, name] { Heard.push_back(name); });
        return added;
    };
    const auto first = button(root, "first");
    button(root, "second");
    // A posted key is handled in the next frame, so each key is followed by a Draw.
    const auto key = [&](Engine::Key code) {
        Engine::Input::Current().Post(Engine::KeyEvent{.Code = code});
        return Draw();
    };
    // Just outside the first button, where its ring lies.
    const auto ring = [](const Engine::Image& picture) { return picture.At(8, 25); };

    const auto before = Draw();
    EXPECT_THAT(ring(before), IsColor(0, 0, 0));
    EXPECT_THAT(ring(key(Engine::Key::Tab)), Not(IsColor(0, 0, 0))) << "the focus is drawn";
    key(Engine::Key::Enter);
    EXPECT_THAT(Heard, ElementsAre("first"));
    App.Tap({30, 25});
    EXPECT_TRUE(first->HasFocus());
    EXPECT_THAT(ring(Draw()), IsColor(0, 0, 0)) << "a press focuses without a ring";

    const auto popup = root->Add().WithStyle("position: absolute; left: 120px; top: 10px");
    popup->SetFocusScope(true);
    button(popup, "in popup");
    // The tap above also clicked the first button, which would otherwise stand in the list.
    Heard.clear();
    // Four presses of Enter give three clicks: at the first, Tab has not yet put the focus into
    // the popup. With one button inside, each further Tab comes back to it.
    key(Engine::Key::Enter);
    for (int presses = 0; presses < 3; ++presses)
        key(Engine::Key::Tab), key(Engine::Key::Enter);
    EXPECT_THAT(Heard, ElementsAre("in popup", "in popup", "in popup")) << "nothing behind the popup is reached";
    popup->Destroy();
    Draw();
    // The focus is back on the control that had it when the popup opened.
    key(Engine::Key::Enter);
    key(Engine::Key::Tab);
    key(Engine::Key::Space);
    EXPECT_THAT(Heard, ElementsAre("in popup", "in popup", "in popup", "first", "second"));
}

TEST_F(DocumentTest, TheFocusRingLiesAroundAControlAndLeavesWhatIsInsideItAsItWas)
{
    const auto root = AddDocument().Root().WithStyle("padding: 10px");
    // The button's left edge lies at x = 10, so the samples at 9, 8, 6 and 4 step outwards from
    // it. Its background is transparent, so a ring drawn beneath the button would show at (30,
    // 25).
    root->Add<Button>().WithStyle("width: 40px; height: 30px; background: transparent; border-radius: 0");
    Draw();
    Engine::Input::Current().Post(Engine::KeyEvent{.Code = Engine::Key::Tab});
    const auto picture = Draw();
    EXPECT_THAT(picture.At(9, 25), IsColor(255, 255, 255)) << "a pixel of halo beside the control";
    EXPECT_THAT(picture.At(8, 25), IsColor(28, 64, 153)) << "the ring";
    EXPECT_THAT(picture.At(6, 25), IsColor(255, 255, 255)) << "its halo";
    EXPECT_THAT(picture.At(4, 25), IsColor(0, 0, 0)) << "beyond it";
    // A filled ring would put its colour under a link's text.
    EXPECT_THAT(picture.At(30, 25), IsColor(0, 0, 0)) << "the inside";
}

TEST_F(DocumentTest, ArrowsMoveThroughAListAndAClosedScopeHandsTheFocusBackToItsOpener)
{
    const auto root = AddDocument().Root().WithStyle("padding: 10px; flex-direction: row");
    const auto button = [&](const Ref<>& parent, const std::string& name) {
        auto added = parent->Add<Button>().WithName(name).WithStyle("width: 40px; height: 30px; flex-shrink: 0");
        added->OnClick([this, name] { Heard.push_back(name); });
        return added;
    };
    const auto key = [&](Engine::Key code) {
        Engine::Input::Current().Post(Engine::KeyEvent{.Code = code});
        Draw();
    };
    const auto opener = button(root, "opener");
    button(root, "other");
    // Opens a popup whose a, b and c form a key list, with "done" in the popup but outside the
    // list. The control focused at this moment is the opener that gets the focus back later.
    const auto open = [&] {
        const auto popup = root->Add().WithStyle("position: absolute; left: 120px; top: 10px");
        popup->SetFocusScope(true);
        const auto list = popup->Add();
        list->SetKeyList(true);
        for (const char* name : {"a", "b", "c"})
            button(list, name);
        button(popup, "done");
        Draw();
        return popup;
    };
    Draw();
    key(Engine::Key::Tab);
    auto popup = open();
    key(Engine::Key::Tab);
    // Tab has put the focus on a. Down goes to b, Right to c, the next Down stays on c instead of
    // reaching "done", and Up returns to b, which Space then presses.
    for (const auto code : {Engine::Key::Down, Engine::Key::Right, Engine::Key::Down, Engine::Key::Up})
        key(code);
    key(Engine::Key::Space);
    EXPECT_THAT(Heard, ElementsAre("b")) << "the arrows stop at the list's ends and leave the popup's other controls";
    popup->SetFocusScope(false);
    Draw();
    EXPECT_TRUE(opener->HasFocus()) << "a popup that leaves hands the focus back";
    EXPECT_THAT(Draw().At(8, 25), IsColor(28, 64, 153)) << "and shows it, for the keys are in use";
    popup->Destroy();

    popup = open();
    popup->Find("#a")->Focus();
    // The opener is replaced while the popup is still open, so on closing there is no old control
    // to go back to and the name has to find the new one.
    opener->Destroy();
    const auto rebuilt = button(root, "opener");
    popup->Destroy();
    Draw();
    EXPECT_TRUE(rebuilt->HasFocus()) << "a screen that rebuilt its controls has the opener's namesake focused";

    popup = open();
    popup->Find("#a")->Focus();
    rebuilt->Destroy();
    const auto first = button(root, "opener"), second = button(root, "opener");
    popup->Destroy();
    Draw();
    EXPECT_FALSE(first->HasFocus() || second->HasFocus()) << "of two namesakes, neither is guessed at";

    // The cards of a list share a name, and differ in their words.
    const auto cards = [&] {
        std::vector<Ref<Button>> built;
        for (const char* words : {"Hall", "Yard"})
            built.push_back(root->Add<Button>(words, [] {}).WithName("card").WithStyle("width: 40px; height: 30px"));
        return built;
    };
    first->Destroy();
    second->Destroy();
    auto before = cards();
    Draw();
    // "Yard" is the opener this time. Both new cards bear its name, so the name alone would be
    // ambiguous as in the case before; the words pick out the second.
    before[1]->Focus();
    Draw();
    popup = open();
    popup->Find("#a")->Focus();
    for (const auto& card : before)
        card->Destroy();
    const auto after = cards();
    popup->Destroy();
    Draw();
    EXPECT_TRUE(after[1]->HasFocus()) << "of namesakes, the one that reads as the opener did";
}

// While the keys are in use, a focus whose control has gone finds another: the one that had it before, as on a screen
// that has come back, or else the first control in sight; a touch leaves it on nothing.
TEST_F(DocumentTest, TheFocusOfAControlThatHasGoneGoesToOneInSight)
{
    const auto root = AddDocument().Root().WithStyle("padding: 10px; height: 100%");
    const auto key = [&](Engine::Key code) {
        Engine::Input::Current().Post(Engine::KeyEvent{.Code = code});
        Draw();
    };
    const auto button = [&](const Ref<>& parent, const std::string& name) {
        return parent->Add<Button>().WithName(name).WithStyle("width: 40px; height: 30px; flex-shrink: 0");
    };
    const auto first = root->Add().WithStyle("flex-direction: row");
    const auto opener = button(first, "opener");
    const auto second = root->Add().WithStyle("height: 60px");
    second->SetDisplayed(false);
    // Scrolled out of sight above, then one in sight.
    const auto scroll = second->Add<ScrollView>().WithStyle("height: 60px");
    const auto above = button(scroll, "above");
    const auto inSight = button(scroll, "in-sight");
    for (int row = 0; row < 4; ++row)
        button(scroll, "row");
    Draw();
    key(Engine::Key::Tab);
    ASSERT_TRUE(opener->HasFocus());

    const auto swap = [&](bool toSecond) {
        first->SetDisplayed(!toSecond);
        second->SetDisplayed(toSecond);
        Draw();
        // The offset is set after a Draw, once the scroll view is displayed and laid out. At 30 it
        // hides exactly the first button, "above", and "in-sight" takes its place at the top.
        if (toSecond)
            scroll->SetOffset(30);
        Draw();
    };
    swap(true);
    EXPECT_FALSE(inSight->HasFocus()) << "a control that had the focus may yet come back";
    // The focus does not move in the frames right after the swap, but has moved by 600 ms. Handing
    // it back to a control that had it before needs no such wait.
    App.Advance(600ms);
    EXPECT_TRUE(inSight->HasFocus()) << "the first control in sight, not the one scrolled away above it";
    EXPECT_FALSE(above->HasFocus());
    swap(false);
    EXPECT_TRUE(opener->HasFocus()) << "the screen that came back has its control focused again at once";
    swap(true);
    App.Advance(600ms);
    ASSERT_TRUE(inSight->HasFocus());
    // As most screens are, it is destroyed as it closes.
    second->Destroy();
    first->SetDisplayed(true);
    Draw();
    EXPECT_TRUE(opener->HasFocus()) << "a screen that has gone hands back as one that hides does";

    // The tap ends the use of the keys. "after-touch" is in sight and could take the focus, and 4
    // s are far more than the 600 ms that were enough above, so the empty focus is not just a
    // matter of waiting.
    App.Tap({30, 25});
    ASSERT_TRUE(opener->HasFocus());
    first->SetDisplayed(false);
    button(root, "after-touch");
    App.Advance(4s);
    EXPECT_TRUE(root->GetPanel()->Focused() == nullptr) << "after a touch the focus stays on nothing";
}

// A control that the keys reach in a tree built in the same frame, such as the opener's namesake on a screen built
// again in another language, is brought into sight once that tree has a layout.
TEST_F(DocumentTest, AControlFocusedBeforeItsLayoutIsScrolledIntoSight)
{
    const auto root = AddDocument().Root().WithStyle("padding: 10px");
    const auto key = [&](Engine::Key code) {
        Engine::Input::Current().Post(Engine::KeyEvent{.Code = code});
        Draw();
    };
    const auto build = [&] {
        const auto scroll = root->Add<ScrollView>().WithStyle("height: 60px");
        // Six rows and the "language" button make 7 x 30 = 210 pixels in a view of 60, so the
        // button at the foot is in full sight only at the greatest offset, 150.
        for (int row = 0; row < 6; ++row)
            scroll->Add<Button>().WithStyle("width: 40px; height: 30px; flex-shrink: 0");
        scroll->Add<Button>().WithName("language").WithStyle("width: 40px; height: 30px; flex-shrink: 0");
        return scroll;
    };
    auto screen = build();
    Draw();
    key(Engine::Key::Tab);
    screen->Find("#language")->Focus();
    ASSERT_GT(screen->Offset(), 0);
    const auto popup = root->Add().WithStyle("position: absolute; left: 120px; top: 10px");
    popup->SetFocusScope(true);
    popup->Add<Button>().WithStyle("width: 40px; height: 30px");
    Draw();
    key(Engine::Key::Tab);

    // No frame may come between these three steps. The focus then goes to the new "language"
    // button while it has no layout yet, and the single Draw has to both lay out the list and
    // scroll it.
    screen->Destroy();
    screen = build();
    popup->Destroy();
    Draw();
    const auto language = screen->Find("#language");
    ASSERT_TRUE(language->HasFocus());
    EXPECT_EQ(screen->Offset(), screen->MaxOffset()) << "the namesake stands in sight at the foot of its list";
}

TEST_F(DocumentTest, EscapePressesTheCancelControlOfTheFrontScopeAndTabScrollsTheFocusIntoSight)
{
    const auto root = AddDocument().Root().WithStyle("padding: 10px");
    const auto key = [&](Engine::Key code, bool shift = false) {
        Engine::Input::Current().Post(Engine::KeyEvent{.Code = code, .Shift = shift});
        Draw();
    };
    const auto button = [&](const Ref<>& parent, const std::string& name, bool cancels) {
        auto added = parent->Add<Button>().WithStyle("width: 40px; height: 30px; flex-shrink: 0");
        added->SetCancelControl(cancels);
        added->OnClick([this, name] { Heard.push_back(name); });
        return added;
    };
    const auto scroll = root->Add<ScrollView>().WithStyle("height: 60px");
    button(scroll, "back", true);
    for (int row = 0; row < 5; ++row)
        button(scroll, "row", false);
    const auto last = button(scroll, "last", false);
    Draw();
    // With nothing focused, Shift and Tab go backwards and so begin at the last control.
    key(Engine::Key::Tab, true);
    EXPECT_TRUE(last->HasFocus());
    EXPECT_GT(scroll->Offset(), 0) << "the last control is scrolled into sight";
    EXPECT_EQ(scroll->Offset(), scroll->MaxOffset());

    const auto popup = root->Add().WithStyle("position: absolute; left: 120px; top: 10px");
    popup->SetFocusScope(true);
    button(popup, "stay", false);
    button(popup, "dismiss", true);
    Draw();
    key(Engine::Key::Escape);
    EXPECT_THAT(Heard, ElementsAre("dismiss")) << "only the front scope backs out, even with nothing focused in it";
    popup->Destroy();
    Draw();
    // "back" is pressed although the list still stands at its end, with that button scrolled out
    // of sight at the top: a cancel control need not be visible in its scroll view, nor have the
    // focus.
    key(Engine::Key::Escape);
    EXPECT_THAT(Heard, ElementsAre("dismiss", "back"));
}

TEST_F(DocumentTest, AScaledPanelDrawsBordersRoundedClipsAndOpacityInScreenPixels)
{
    // The width alone sets the scale: 200 / 100 = 2, whatever the 999 says. The first box becomes
    // 100 pixels wide with corners of 40, so (4, 4) lies outside the curve. Its child would reach
    // to pixel 140, but is cut at 100, which leaves (101, 50) black. White at half opacity gives
    // 128.
    const auto root = AddDocument(PanelSettings::ScaledScreen({100, 999}, 0)).Root().WithStyle("flex-direction: row");
    root->Add()
        .WithStyle("width: 50px; border-radius: 20px; overflow: hidden; opacity: 0.5")
        ->Add()
        .WithStyle("width: 70px; height: 50px; background: white");
    // Starts at 50 + 10 = 60 units, which is pixel 120. The border of 5 units covers pixels 120 to
    // 129, so 129 is the last red one and 130 the first blue.
    root->Add().WithStyle("width: 40px; margin-left: 10px; border: 5px solid red; background: blue");
    const auto picture = Draw();
    EXPECT_THAT(picture.At(50, 50), IsColor(128, 128, 128));
    EXPECT_THAT(picture.At(4, 4), IsColor(0, 0, 0));
    EXPECT_THAT(picture.At(101, 50), IsColor(0, 0, 0));
    EXPECT_THAT(picture.At(129, 50), IsColor(255, 0, 0));
    EXPECT_THAT(picture.At(130, 50), IsColor(0, 0, 255));
}

TEST_F(DocumentTest, PicturesAreFittedUprightAndShowTheirLatestPixels)
{
    Engine::Image image(20, 20, {0, 0, 255, 255});
    // The top 4 of 20 rows are red. Stretched over the screen they cover the upper 20 pixels.
    // Contain gives a square of 100 pixels from x = 50 to 150, so x = 10 is empty. Cover gives 200
    // by 200 with 50 pixels cut off at the top, more than the 40 that are red, so blue shows.
    std::ranges::fill(image.Pixels().first(20 * 4), Engine::Color32{255, 0, 0, 255});
    const auto texture = Engine::Texture::FromImage(image);
    auto& style = AddDocument().Root()->Style().SetBackgroundImage(texture);
    EXPECT_THAT(Draw().At(10, 5), IsColor(255, 0, 0));
    style.SetBackgroundSize(BackgroundSize::Contain);
    EXPECT_THAT(Draw().At(10, 5), IsColor(0, 0, 0));
    EXPECT_THAT(Draw().At(100, 5), IsColor(255, 0, 0));
    style.SetBackgroundSize(BackgroundSize::Cover);
    EXPECT_THAT(Draw().At(10, 5), IsColor(0, 0, 255));

    // The style is not touched here: new pixels in the same texture have to be enough for the
    // panel to draw again.
    texture->Upload(Engine::Image(20, 20, {0, 255, 0, 255}).Pixels().data());
    EXPECT_THAT(Draw().At(10, 5), IsColor(0, 255, 0));
}

TEST_F(DocumentTest, PathsFillByTheNonZeroRuleAndStrokesCoverEachPixelOnce)
{
    AddDocument().Root()->AddDrawing([](Painter& painter) {
        // An inner circle that runs the same way as the outer one gives a winding of 2, so the
        // middle is filled. One that runs the other way gives 0 and leaves a hole at (75, 50).
        for (const auto inner : {ArcDirection::Clockwise, ArcDirection::CounterClockwise}) {
            const Vec2 center(inner == ArcDirection::Clockwise ? 25 : 75, 50);
            painter.BeginPath().Arc(center, 20, 0, 360).ClosePath().Arc(center, 10, 0, 360, inner).ClosePath();
            painter.Fill({1, 1, 1, 0.5f});
        }
        // The stroke reaches 10 pixels to either side. (113, 30) lies within the round cap, while
        // (111, 21) and (179, 21) are about 12.7 from the nearest end or corner and stay black. At
        // (166, 34) both segments overlap; painted twice at half opacity it would be brighter than
        // 128.
        painter.BeginPath().MoveTo({120, 30}).LineTo({170, 30}).LineTo({170, 80});
        painter.Stroke({{1, 1, 1, 0.5f}, 20, LineCap::Round, LineJoin::Round});
    });
    const auto picture = Draw();
    for (const auto& [x, y] : {std::pair(25, 50), {10, 50}, {60, 50}, {113, 30}, {166, 34}, {174, 26}})
        EXPECT_THAT(picture.At(x, y), IsColor(128, 128, 128)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair(75, 50), {111, 21}, {179, 21}})
        EXPECT_THAT(picture.At(x, y), IsColor(0, 0, 0)) << x << ", " << y;
    // These pixel centres lie about 19.1, 19.8 and 20.5 from the centre of a circle of radius 20,
    // so they straddle its edge. At least one must fall between black and the full 128.
    const auto acrossTheEdge = {picture.At(38, 63).R, picture.At(38, 64).R, picture.At(39, 64).R};
    EXPECT_THAT(acrossTheEdge, Contains(AllOf(Gt(20), Lt(108)))) << "the edge is smoothed";
}

TEST_F(DocumentTest, AnOutlineThatCrossesItselfIsSmoothedOnBothSidesOfTheCrossing)
{
    AddDocument().Root()->AddDrawing([](Painter& painter) {
        // The outline crosses itself at (100, 50), so its two halves wind in opposite directions.
        // Smoothing that took one side of the line for the inside would work on just one of them.
        // The crops at 20 and 160 hold the upper edge of either half, which runs between y = 18
        // and 26 there.
        painter.MoveTo({0, 10}).LineTo({200, 90}).LineTo({200, 10}).LineTo({0, 90}).Fill({1, 1, 1, 1});
    });
    const auto picture = Draw();
    for (const int left : {20, 160}) {
        const auto edge = picture.Cropped(left, 0, 20, 50);
        EXPECT_THAT(edge.Pixels(), Contains(Field(&Engine::Color32::R, AllOf(Gt(50), Lt(200))))) << left;
    }
}

TEST_F(DocumentTest, WhatOverflowsASlantedWorldPanelAndTurnsInDepthIsPickedWhereItIsDrawn)
{
    auto& document = AddDocument(PanelSettings::World(100, Vec2(10, 10)));
    const auto* camera = Engine::Camera::Main();
    // The panel measures just 10 by 10 and the wing starts at 50, so the whole wing is overflow.
    // It is also turned out of the panel's plane, so a ray met with that plane alone would give
    // the wrong place on it.
    document.GetNode().SetPosition(camera->GetNode().TransformPoint({0, 0, 2}));
    document.GetNode().SetRotation(Engine::Euler(0, 20));
    const auto wing =
        document.Root()
            ->Add<Button>("", [&] { Heard.push_back("wing"); })
            .WithStyle("position: absolute; left: 50px; top: -45px; width: 100px; height: 100px; background: red;"
                       "rotate: y -30deg; transform-origin: left");
    const auto picture = Draw();

    const Vec2 center = *camera->WorldToScreen(document.LocalToWorld(wing, {50, 50}));
    EXPECT_NEAR(document.Raycast(camera->ScreenToRay(center)).value().Local.x, 50, 0.1);
    int drawn = 0;
    for (int x = 100; x < 200; ++x) {
        const bool isPicked = document.Raycast(camera->ScreenToRay({static_cast<float>(x) + 0.5f, 50.5f})).has_value();
        drawn += isPicked;
        // The wide tolerance is for edge pixels that are partly covered. Red where nothing is
        // picked, or black where something is, differs by 255 and still fails. The count below
        // makes sure that the row crossed the wing at all.
        EXPECT_NEAR(picture.At(x, 50).R, isPicked ? 255 : 0, 160) << x;
    }
    EXPECT_GT(drawn, 30);
    App.Tap(center);
    EXPECT_THAT(Heard, ElementsAre("wing"));
}

TEST_F(DocumentTest, RepaintingOnlyWhatHasChangedLooksLikePaintingEverything)
{
    auto& document = AddDocument();
    const auto root = document.Root().WithStyle("flex-direction: row; color: white");
    const auto list = root->Add<ScrollView>().WithStyle("width: 90px; border-radius: 30px; overflow: hidden");
    std::vector<Ref<Label>> rows;
    for (int row = 0; row < 12; ++row)
        rows.push_back(list->Add<Label>(std::to_string(row)).WithStyle("background: blue"));
    const auto side = root->Add<Label>(std::string(60, 'x'));
    // The changes build on one another and their order matters: row 10 gets its text while the
    // list is fully transparent, and row 8 its colour while the list is not displayed, so both
    // must show up when the list returns.
    const std::function<void()> changes[] = {
        [&] { rows[0]->SetText("Changed"); },
        [&] { rows[1]->Detach(); },
        [&] { list->SetOffset(500); },
        [&] { rows[9]->Add().WithStyle("height: 20px; background: red"); },
        [&] { list->Style().SetOpacity(0); },
        [&] { rows[10]->SetText("Faded"); },
        [&] { list->Style().SetOpacity(0.5f); },
        [&] { list->SetDisplayed(false); },
        [&] { rows[8]->Style().SetBackgroundColor({0, 1, 0, 1}); },
        [&] { list->SetDisplayed(true); },
        [&] { side->SendToBack(); },
    };
    Draw();
    for (int step = 0; const auto& change : changes) {
        change();
        const auto patched = Draw();
        // Switching the node off and on makes the next Draw paint the whole document anew, which
        // gives the picture to compare with. The comparison is exact, pixel by pixel.
        document.GetNode().SetActive(false);
        document.GetNode().SetActive(true);
        EXPECT_TRUE(std::ranges::equal(patched.Pixels(), Draw().Pixels())) << "change " << step;
        ++step;
    }
}

TEST_F(DocumentTest, AMovingLayerIsCutByTheClipsAroundItAsThePictureAtRestIs)
{
    // A frame in the middle of the screen, square or rounded, around a map that reaches far beyond each of its sides.
    // Each run of moves ends in a frame of the moving layer, which has to look as the next one at rest does.
    const std::vector<std::vector<Vec2>> runs = {
        {{3, 2}, {9, -7}}, {{-40, 25}, {-13, -4}}, {{100, 0}, {200, 10}, {380, 5}}, {{-150, -20}, {-60, -30}}};
    for (const std::string corners : {"0", "12px"}) {
        auto& document = AddDocument();
        const auto frame = document.Root()->Add().WithStyle(
            "margin-left: 40.5px; margin-top: 20px; width: 91px; height: 50px; overflow: hidden; border-radius: " +
            corners);
        // The map's left edge lies at 40.5 - 600 = -559.5, so the blue stripe begins at -259.5.
        // Moved by 380 it covers 120.5 to 130.5, which is why pixel 125 is checked for blue after
        // the run that ends there.
        const auto map = frame->Add().WithStyle(
            "width: 1400px; height: 900px; flex-shrink: 0; margin-left: -600px; margin-top: -400px; background: white");
        map->Add().WithStyle("position: absolute; left: 620px; width: 10px; height: 100%; background: red");
        map->Add().WithStyle("position: absolute; left: 300px; width: 10px; height: 100%; background: blue");
        Draw();
        for (const auto& run : runs) {
            for (const Vec2 move : run | std::views::take(run.size() - 1)) {
                map->Style().SetTranslate(move.x, move.y);
                Draw();
            }
            map->Style().SetTranslate(run.back().x, run.back().y);
            // The first picture is of a frame in which the map has just moved; nothing changes
            // before the second, so it shows the map at rest. An extra Draw in between would
            // compare two pictures at rest.
            const auto moving = Draw();
            const auto atRest = Draw();
            // A rounded corner's smoothed edge, reckoned from the layer's coordinates, may round to the next level.
            int difference = 0;
            for (size_t pixel = 0; pixel < moving.Pixels().size(); ++pixel) {
                const auto one = moving.Pixels()[pixel], other = atRest.Pixels()[pixel];
                difference = std::max(
                    {difference, std::abs(one.R - other.R), std::abs(one.G - other.G), std::abs(one.B - other.B)});
            }
            EXPECT_LE(difference, 1) << corners << " at " << run.back().x;
            EXPECT_THAT(atRest.At(39, 40), IsColor(0, 0, 0));
            EXPECT_THAT(atRest.At(42, 40), Not(IsColor(0, 0, 0)));
            if (run.back().x == 380)
                EXPECT_THAT(moving.At(125, 40), IsColor(0, 0, 255));
        }
        // The document goes before the next kind of corner is tried, so that its picture does not
        // lie under the new one.
        document.GetNode().Destroy();
    }
}

// The draw list starts over while a rounded card lies far out of sight on a map that moves: the card is not painted
// into the new list, and coming into sight as the map moves on it makes its clip again.
TEST_F(DocumentTest, ARoundedCardThatWasAwayWhenTheListStartedOverIsDrawnWhenItComesBack)
{
    const auto root = AddDocument().Root().WithStyle("flex-direction: row");
    const auto frame = root->Add().WithStyle("width: 200px; height: 100px; overflow: hidden; flex-shrink: 0");
    const auto map = frame->Add().WithStyle("width: 3000px; height: 100px; flex-shrink: 0");
    map->Add()
        .WithStyle("position: absolute; left: 20px; top: 20px; width: 60px; height: 40px; overflow: hidden; "
                   "border-radius: 10px")
        ->Add()
        .WithStyle("width: 100%; height: 100%; background: red");
    // What changes beside the map fills the list until it starts over.
    const auto counter = root->Add<Label>("0");
    Draw();
    for (int step = 0; step < 60; ++step) {
        // The card stays more than 2,400 pixels to the left throughout, while the map still moves
        // in each frame.
        map->Style().SetTranslate(-2500.0f + static_cast<float>(step), 0);
        counter->SetText(std::to_string(step));
        Draw();
    }
    // The card now spans x = -40 to 20, so (10, 40) lies in it at half its height, clear of the
    // rounded corners.
    map->Style().SetTranslate(-60, 0);
    EXPECT_THAT(Draw().At(10, 40), IsColor(255, 0, 0)) << "while it moves";
    EXPECT_THAT(Draw().At(10, 40), IsColor(255, 0, 0)) << "at rest";
}

TEST_F(DocumentTest, AFadeKeepsToItsFramesTicksWhereverInItsFirstFrameItBegins)
{
    const auto box = AddDocument().Root()->Add().WithStyle(
        "height: 100%; background-color: white; opacity: 0; transition: opacity 100ms linear");
    App.Step();
    const TimePoint start = Clock::Now();
    const Duration period = App.Runtime().FramePeriod();
    // Six frames at 60 a second. The first has worked for a while when the fade begins, and each of the others is
    // a millisecond late.
    box->NextTick([&] {
        // The clock is 7 ms past the frame's tick when the fade begins. Counted from the tick,
        // three frames make 50 of 100 ms and an opacity of 0.5; counted from the clock it would be
        // about 0.43.
        App.Loop().Time().Advance(7ms);
        box->Style().SetOpacity(1);
    });
    const auto stepTo = [&](int frame) {
        // Sets the clock 1 ms past the frame's due time, but hands Step the due time itself. The
        // two differ on purpose, so a fade that read the clock would show it.
        App.Loop().Time().Advance(start + frame * period + 1ms - Clock::Now());
        App.Runtime().Step(start + frame * period);
    };
    App.Runtime().Step(start);
    for (const int frame : {1, 2, 3})
        stepTo(frame);
    EXPECT_NEAR(box->Resolved().Opacity, 0.5, 0.001);
    for (const int frame : {4, 5})
        stepTo(frame);
    EXPECT_FALSE(box->GetPanel()->IsAtRest(box));
    stepTo(6);
    EXPECT_EQ(box->Resolved().Opacity, 1);
    EXPECT_TRUE(box->GetPanel()->IsAtRest(box));
}

TEST_F(DocumentTest, AnyHandlerMayDestroyItsOwnDocument)
{
    const auto destroyOn = [&]<class E>(const E&) {
        SCOPED_TRACE(typeid(E).name());
        const Engine::Handle<Document> document(AddDocument());
        const auto field = document->Root()->Add<TextField>().WithStyle("height: 100px");
        // The handler destroys the document, and with it the field, while the event is still being
        // delivered. The handle then turns false, which also proves that this kind of event did
        // arrive.
        field->On<E>([document] { document->GetNode().Destroy(); });
        App.Step();
        App.Drag({10, 10}, {30, 10}, 2);
        App.Type("a");
        App.StepFrames(2);
        EXPECT_FALSE(document);
        EXPECT_FALSE(field);
    };
    // Calls destroyOn once for each event type, in this order, with a new document each time. The
    // events themselves are never sent; they just carry their types to the template.
    std::apply([&](const auto&... events) { (destroyOn(events), ...); },
               std::tuple(GeometryChangedEvent(), PointerEnterEvent(), FocusInEvent(), PointerDownEvent(),
                          PointerMoveEvent(), PointerUpEvent(), PointerCaptureLostEvent(), ClickEvent(),
                          PointerLeaveEvent(), TextInputEvent(), ChangeEvent<std::string>("")));

    auto& document = AddDocument();
    const auto root = document.Root();
    root->NextTick([&] { document.GetNode().Destroy(); });
    App.StepFrames(2);
    EXPECT_FALSE(root);
}

TEST_F(DocumentTest, TextIsCutAndPastedThroughTheClipboard)
{
    auto& document = AddDocument();
    const auto field = document.Root()->Add<TextField>();
    field->SetValue("abc");
    field->SetMaxLength(5);
    field->Focus();
    // Control with A, X, V and V selects the text, cuts it and pastes it twice. The second paste
    // would make abcabc, and the limit of 5 keeps abcab.
    for (const auto key : {Engine::Key::A, Engine::Key::X, Engine::Key::V, Engine::Key::V})
        document.GetPanel().SendKey(key, {.Control = true});
    EXPECT_EQ(field->Value(), "abcab");
}

} // namespace
} // namespace ViviruZI::Toolkit
