/*
 * Drives the playback controls as a user would, as a flat bar on the screen and as a menu in the
 * headset, and checks what they report and show. Each fixture's Open builds the control and
 * subscribes to its events, which land in the shared notes list as short strings such as "mute
 * on". A test then presses buttons by selector, lets engine time pass and compares notes, button
 * names, colours or icons. The button fan is checked apart from them, as plain arithmetic.
 */
#include "Player/Overlays/Controls/ButtonFan.h"
#include "Player/Overlays/Controls/PlayerOverlay2D.h"
#include "Player/Overlays/Controls/PlayerOverlayVR.h"
#include "Player/Overlays/OverlayFixture.h"
#include "Toolkit/Text/Icons.h"
#include "XR/Gaze/VRGazeManager.h"

namespace ViviruZI::Player {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Engine::Color Yellow{1, 1, 0, 1};

// Keeps the order of the elements and skips those not displayed. The first eight characters of
// each name are cut off, so "control-mute" becomes "mute"; a shorter name would make substr throw.
std::vector<std::string> ShownNames(const std::vector<Toolkit::Ref<>>& buttons)
{
    std::vector<std::string> names;
    for (const auto& button : buttons)
        if (button->IsDisplayed())
            names.push_back(button->Name().substr(std::string_view("control-").size()));
    return names;
}

class ControlBarTest : public OverlayFixture {
protected:
    void Open(const PlayerOverlay2D::Options& options)
    {
        // The new bar is built before the assignment destroys the previous one, so a second Open
        // in one test overlaps the two for a moment.
        bar = std::make_unique<PlayerOverlay2D>(options);
        Watch(bar->OnReplayScene, "replay");
        Watch(bar->OnOpenPdf, "document");
        Watch(bar->OnToggleZoom, "zoom");
        Watch(bar->OnToggleMute, "mute");
        Watch(bar->OnToggleGyro, "gyro");
        Watch(bar->OnToggleSubtitles, "subtitles");
        Watch(bar->OnToggleCollapsed, "collapsed");
        Watch(bar->OnClose, "close");
    }

    static std::vector<std::string> Buttons() { return ShownNames(All(".player-overlay__button")); }

    static constexpr PlayerOverlay2D::Options Everything{
        .HasPdf = true, .HasSubtitles = true, .MutedBgColor = Yellow, .StartGyroEnabled = true, .HasGyro = true};
    std::unique_ptr<PlayerOverlay2D> bar;
};

TEST_F(ControlBarTest, OffersOnlyWhatTheRunAndTheDeviceHave)
{
    Open({});
    // The options do not ask for a gyro button, and this call does not bring one in.
    bar->SetGyroButtonVisible(true);
    EXPECT_THAT(Buttons(), ElementsAre("collapse", "replay", "mute", "zoom", "close"));

    Open(Everything);
    EXPECT_THAT(Buttons(), ElementsAre("collapse", "replay", "gyro", "mute", "subtitles", "zoom", "document", "close"));
    bar->SetGyroButtonVisible(false);
    EXPECT_FALSE(IsShown("#control-gyro"));
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(ControlBarTest, EachButtonReportsItsPressAndShowsItsState)
{
    Open(Everything);
    // Collapse is left out because a collapsed bar would ignore the presses that follow.
    for (const std::string name : {"replay", "gyro", "mute", "subtitles", "zoom", "document", "close"})
        Click("#control-" + name);
    engine.Advance(200ms);
    // The gyro starts enabled, so its first press turns it off, while mute and subtitles start off
    // and turn on.
    EXPECT_THAT(notes, ElementsAre("replay", "gyro off", "mute on", "subtitles on", "zoom", "document", "close"));
    EXPECT_EQ(The("#control-gyro")->Resolved().BackgroundColor, Yellow);
    EXPECT_EQ(The("#control-mute")->Resolved().BackgroundColor, Yellow);
    EXPECT_EQ(The("#control-subtitles")->Resolved().BackgroundColor, Engine::Colors::White);
    EXPECT_EQ(TextOf("#control-mute > Label"), Toolkit::Icons::VolumeMute);
    EXPECT_EQ(TextOf("#control-zoom > Label"), Toolkit::Icons::ZoomOut);

    notes.clear();
    Click("#control-mute");
    // SetZoomState swaps the icon without raising OnToggleZoom, so the notes gain no "zoom".
    bar->SetZoomState(false);
    engine.Advance(200ms);
    EXPECT_THAT(notes, ElementsAre("mute off"));
    EXPECT_NE(The("#control-mute")->Resolved().BackgroundColor, Yellow);
    EXPECT_EQ(TextOf("#control-zoom > Label"), Toolkit::Icons::ZoomIn);
}

TEST_F(ControlBarTest, ACollapsedOrHiddenBarTakesNoPresses)
{
    Open(Everything);
    Click("#control-collapse");
    Click("#control-replay");
    engine.Advance(1s);
    EXPECT_THAT(notes, ElementsAre("collapsed on"));

    // The pixel is taken while the bar is shown. Tap then presses that spot without looking the
    // element up, which is how a hidden bar can be pressed at all.
    const auto toggle = PixelOf("#control-collapse");
    bar->SetVisible(false);
    engine.Tap(toggle);
    bar->SetVisible(true);
    // The bar is still collapsed after being hidden and shown, so this press reports "collapsed
    // off".
    Click("#control-collapse");
    engine.Advance(1s);
    Click("#control-close");
    EXPECT_THAT(notes, ElementsAre("collapsed on", "collapsed off", "close"));
}

TEST_F(ControlBarTest, ItsOwnerMayDestroyItFromAPress)
{
    Open(Everything);
    // The handler destroys the bar while its OnClose is still being raised, and the subscription
    // itself is released later than the event it belongs to.
    const auto closing = bar->OnClose.Subscribe([this] { bar.reset(); });
    Click("#control-close");
    EXPECT_THAT(Buttons(), IsEmpty());
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(ButtonFanTest, TheArchWidensWhenButtonsWouldTouch)
{
    // Three buttons sit 45 degrees apart at radius 160, which leaves 122 between neighbours. Four
    // sit 36 degrees apart, where radius 160 would leave only 99, so the radius grows to about
    // 174.8 and the gap to 108. Seven sit 22.5 degrees apart and need about 276.8 for the same gap
    // of 108.
    const std::tuple<std::size_t, Engine::Vec2> firstButtons[] = {
        {1, {0, -160}}, {3, {-113.1f, -113.1f}}, {4, {-141.4f, -102.7f}}, {7, {-255.7f, -105.9f}}};
    for (const auto& [count, first] : firstButtons) {
        const auto offsets = ButtonFan::Offsets(count);
        ASSERT_EQ(offsets.size(), count);
        EXPECT_THAT(Engine::Vec3(offsets.front(), 0), IsNear({first, 0}, 0.1f));
        EXPECT_THAT(Engine::Vec3(offsets.back(), 0), IsNear({-first.x, first.y, 0}, 0.1f));
    }
}

class LookDownMenuTest : public HeadsetOverlayFixture {
protected:
    void Open(const PlayerOverlayVR::Options& options)
    {
        menu = root.CreateChild("Host").Add<PlayerOverlayVR>();
        menu->Init(options);
        Watch(menu->OnVisibilityChanged, "visible");
        Watch(menu->OnToggleStereo, "stereo");
        Watch(menu->OnToggleScreenCurved, "curved");
        Watch(menu->OnClose, "close");
    }

    static std::vector<std::string> Buttons() { return ShownNames(All(".player-overlay__button")); }
    Engine::Vec3 MenuPosition() const { return root.Find("Host/PlayerOverlayVR")->Position(); }

    // Asks the gaze picker directly about the button's centre, converted to the coordinates of its
    // document's root. The head does not move, so the answer does not depend on where the user
    // looks.
    static bool GazeFindsClose()
    {
        const auto button = The("#control-close");
        const auto top = Toolkit::Document::Of(button)->Root();
        return bool(XR::VRGazeManager::ManualPick(top, button->LocalTo(top, button->Layout().Size() / 2.0f)));
    }

    Engine::Handle<PlayerOverlayVR> menu;
};

TEST_F(LookDownMenuTest, AppearsWhereTheUserLooksDownAndStaysUntilTheyLookWellUp)
{
    Open({});
    TurnHead(0, -25);
    EXPECT_THAT(notes, IsEmpty());

    TurnHead(90, -35);
    EXPECT_THAT(MenuPosition(), IsNear({0.618f, -0.302f, 0}));
    // At -25 degrees the menu did not open, yet an open one stays, and it keeps the place it took
    // at yaw 90.
    TurnHead(20, -25);
    EXPECT_THAT(MenuPosition(), IsNear({0.618f, -0.302f, 0}));
    EXPECT_THAT(notes, ElementsAre("visible on"));

    // A short look up to -20 degrees is enough to hide it, so the next look down places it afresh,
    // now on the opposite side.
    TurnHead(20, -20, 60ms);
    TurnHead(-90, -60);
    EXPECT_THAT(MenuPosition(), IsNear({-0.618f, -0.302f, 0}));
    EXPECT_THAT(notes, ElementsAre("visible on", "visible off", "visible on"));
}

TEST_F(LookDownMenuTest, CannotBeClickedWhileItCannotBeSeen)
{
    Open({});
    // Tries both ways in, a ray and the gaze. The count runs over all notes so far, so one close
    // at an earlier stage fails the later ones too.
    const auto expectOutOfReach = [&](const char* when) {
        Click("#control-close");
        EXPECT_EQ(std::ranges::count(notes, "close"), 0) << when;
        EXPECT_FALSE(GazeFindsClose()) << when;
    };

    TurnHead(0, 0);
    expectOutOfReach("before it was ever shown");
    TurnHead(0, -60, 20ms);
    expectOutOfReach("as it begins to fade in");
    TurnHead(0, -60);
    TurnHead(0, 0);
    expectOutOfReach("after looking up");
    TurnHead(0, -60);
    menu->SetVisible(false);
    expectOutOfReach("right after it was hidden");

    // The head is already at this angle, so this only lets 400 ms pass, and the menu comes back by
    // itself. The successful pick and press also show that the failures above were not due to a
    // wrong selector or aim.
    TurnHead(0, -60);
    EXPECT_TRUE(GazeFindsClose());
    Click("#control-close");
    EXPECT_EQ(notes.back(), "close");
}

TEST_F(LookDownMenuTest, TheScenesButtonsComeAndGo)
{
    Open({.HasPdf = true, .HasSubtitles = true});
    TurnHead(0, -60);
    menu->SetStereoButtonVisible(true);
    engine.Advance(400ms);
    EXPECT_THAT(Buttons(), ElementsAre("replay", "document", "mute", "subtitles", "stereo", "close"));
    Click("#control-stereo");

    menu->SetStereoButtonVisible(false);
    menu->SetCurvatureButtonVisible(true);
    engine.Advance(400ms);
    Click("#control-curvature");
    EXPECT_FALSE(menu->ScreenCurved());
    // Puts the screen back to curved without raising an event, which is why the next press reports
    // "curved off" a second time with no "curved on" between.
    menu->ResetCurvature();
    EXPECT_EQ(TextOf("#control-curvature > Label"), Toolkit::Icons::ScreenCurved);
    Click("#control-curvature");
    EXPECT_THAT(notes, ElementsAre("visible on", "stereo off", "curved off", "curved off"));
}

TEST_F(LookDownMenuTest, CloseOnlyHasOneButtonAndDisposingTakesTheHost)
{
    // CloseOnly outranks both the document button and a later request for the stereo button.
    Open({.HasPdf = true, .CloseOnly = true});
    menu->SetStereoButtonVisible(true);
    TurnHead(0, -60);
    EXPECT_THAT(Buttons(), ElementsAre("close"));
    // Alone in a dark room, the dark button is ringed: ink stands well away from its cross, on the centre's row.
    const Engine::Vec2 centre = PixelOf("#control-close");
    const auto picture = engine.Capture();
    // Stays 0 if no pixel in the row is bright enough, which fails the check below.
    int farthest = 0;
    for (int x = 0; x < picture.Width(); ++x)
        if (picture.At(x, static_cast<int>(centre.y)).R > 150)
            farthest = std::max(farthest, std::abs(x - static_cast<int>(centre.x)));
    // On this small screen the cross meets the row within a pixel of the centre, and the ring five pixels out.
    EXPECT_GE(farthest, 4);

    // Dispose runs inside the menu's own event. The host is looked up one frame later, which
    // leaves room for a removal that is not immediate.
    const auto closing = menu->OnClose.Subscribe([this] { menu->Dispose(); });
    Click("#control-close");
    engine.Step();
    EXPECT_EQ(root.Find("Host"), nullptr);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

} // namespace
} // namespace ViviruZI::Player
