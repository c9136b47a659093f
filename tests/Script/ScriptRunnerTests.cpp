/*
 * Runs short command scripts against a test engine and checks the exit code, the text sent to the
 * output and error sinks, and the clicks that reached real buttons. The tests build their screen
 * first, then hand a whole script to Run, which steps the engine until the script has ended.
 * Buttons made by AddButton add their names to the shared clicks list in the order they are
 * pressed. Derived fixtures add a list that makes its buttons as it scrolls, a table of failing
 * commands and a headset.
 */
#include "Script/ScriptRunner.h"

#include "Core/Files/Files.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Input/Input.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Rig/XRRig.h"

#include <sstream>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;

constexpr Log::Category Untagged{"Test", Log::Category::Tag::Hidden};
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ScriptTest : public testing::Test {
protected:
    explicit ScriptTest(DeviceType device = DeviceType::AndroidTablet) : engine(device, PixelSize(400, 300)) {}

    /// The exit code.
    int Run(const std::string& script)
    {
        const auto runner = std::make_shared<Script::ScriptRunner>(
            Script::ScriptSource(script), [this](std::string_view text) { output << text; },
            [this](std::string_view text) { errors << text; });
        const Task<int> run = runner->Run();
        // Frames have to pass for the script's waits to end. The loop has no limit of its own, so
        // a script that never ended would hang the test.
        while (!run.IsCompleted())
            engine.Step();
        return run.Get();
    }

    Ref<> ScreenRoot(int sortingOrder = 0)
    {
        // On the 400 by 300 pixel screen a layout of 200 by 150 makes one unit two pixels, so a
        // box at 100 units lies at pixel 200.
        return Node::Create("Screen").Add<Document>(PanelSettings::ScaledScreen({200, 150}, 0), sortingOrder).Root();
    }

    /// Three metres from the viewer, at that yaw.
    Ref<> WorldRoot(float yaw)
    {
        Node& node = Node::Create("World");
        node.SetLocalPose({Camera::Main()->GetNode().Position() + Euler(0, yaw) * Vec3(0, 0, 3), Euler(0, yaw)});
        return node.Add<Document>(PanelSettings::World(100, Vec2(200, 150))).Root();
    }

    Ref<Button> AddButton(const Ref<>& parent, const std::string& name, const std::string& text = "Go")
    {
        const auto button = parent->Add<Button>(text).WithName(name).WithClass("button");
        button->Style().Parse("width: 80px; height: 30px; flex-shrink: 0");
        button->OnClick([this, name] { clicks.push_back(name); });
        return button;
    }

    TestRuntime engine;
    std::ostringstream output;
    std::ostringstream errors;
    std::vector<std::string> clicks;
};

TEST_F(ScriptTest, TargetsAreFoundByNameClassAndText)
{
    // The first two buttons are passed over: one is not displayed, and the other has opacity 0,
    // which also satisfies wait-gone. So .button finds "first". The text has to match as a whole,
    // with markup left out, so "Sign in now" fails and the half-bold "Sign in" is clicked.
    const Ref<> root = ScreenRoot();
    AddButton(root, "hidden", "Sign in")->SetDisplayed(false);
    AddButton(root, "clear", "Sign in")->Style().SetOpacity(0);
    AddButton(root, "first", "Sign in now");
    AddButton(root, "second", "Sign <b>in</b>");
    EXPECT_EQ(Run("# A comment\r\n\nclick #second\r\nclick .button\nclick text=Sign in\nwait-gone #clear\necho a b"),
              0);
    EXPECT_THAT(clicks, ElementsAre("second", "first", "second"));
    EXPECT_EQ(output.str(), "a b\n");
}

TEST_F(ScriptTest, ACoveredOrDisabledButtonDoesNothingAndTheTopmostMatchWins)
{
    // The scrim's document has the higher sorting order and fills the screen, and its 50 units of
    // padding lie over "below". A click on a covered or disabled button still counts as success,
    // so the script runs on to text=Go, which both "below" and "above" carry.
    AddButton(ScreenRoot(), "below");
    const Ref<> scrim = ScreenRoot(10)->Add().WithStyle("flex-grow: 1; padding-top: 50px");
    AddButton(scrim, "above");
    AddButton(scrim, "disabled", "No")->SetEnabled(false);
    EXPECT_EQ(Run("click #below\nclick #disabled\nclick text=Go"), 0);
    EXPECT_THAT(clicks, ElementsAre("above"));
}

TEST_F(ScriptTest, AClickWaitsForMotionToEndAndForAFadeToPass)
{
    const Ref<> root = ScreenRoot();
    const Ref<> button = AddButton(root, "sliding");
    const Ref<> fade = root->Add().WithStyle("position: absolute; inset: 0");
    float left = 0;
    // Moves one unit every 20 ms and stops at 100, after about 2 s. The cover leaves at 4 s, and a
    // click before that would land on it.
    button->Every(20ms, [&] { return button->Style().SetMarginLeft(left += 1), left < 100; });
    fade->After(4s, [fade] { fade->Detach(); });
    EXPECT_EQ(Run("click #sliding"), 0);
    EXPECT_THAT(clicks, ElementsAre("sliding"));
}

TEST_F(ScriptTest, RestTimeSaysHowLongTheWaitMadeSureThatTheTargetKeptStill)
{
    const Ref<> button = AddButton(ScreenRoot(), "sliding");
    float left = 0;
    button->Every(20ms, [&] { return button->Style().SetMarginLeft(left += 1), left < 10; });
    EXPECT_EQ(Run("rest-time #sliding\nwait #sliding\necho waited"), 0);
    EXPECT_EQ(output.str(), "60\nwaited\n");
}

TEST_F(ScriptTest, AClickScrollsToItsTargetButWhatIsClippedForGoodIsGone)
{
    // The screen is 150 units high, so "outside" starts exactly at its lower edge. Ten rows of 30
    // make 300 units in a view of 100, and row8 begins at 240, so the click has to scroll first.
    const Ref<> root = ScreenRoot();
    AddButton(root->Add().WithStyle("height: 0; overflow: hidden"), "collapsed");
    AddButton(root, "outside")->Style().Parse("position: absolute; top: 150px");
    const auto list = root->Add<ScrollView>().WithStyle("height: 100px");
    for (int row = 0; row < 10; ++row)
        AddButton(list, "row" + std::to_string(row));
    EXPECT_EQ(Run("wait-gone #collapsed\nwait-gone #outside\nclick #row8"), 0) << errors.str();
    EXPECT_THAT(clicks, ElementsAre("row8"));
}

/// A list of thirty rows that has buttons only in the rows in view.
class BindingListTest : public ScriptTest {
protected:
    BindingListTest()
    {
        for (int row = 0; row < 30; ++row)
            rows.push_back(list->Add().WithStyle("height: 30px; flex-shrink: 0"));
        list->OnScroll([this](float offset) { BindInView(offset); });
        // Called by hand for the first rows, since no scroll has happened yet to do it.
        BindInView(0);
    }

    void BindInView(float offset)
    {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Rows that merely touch an edge are out. At offset 200, row 5 ends at 180 and row 6
            // at 210, so rows 6 to 9 are in view; row 10 begins at 300, the lower edge. A row that
            // stays in view keeps the button it has.
            const bool inView = row * 30.0f + 30 > offset && row * 30.0f < offset + 100;
            if (inView && rows[row]->ChildCount() == 0)
                AddButton(rows[row], "row" + std::to_string(row));
            else if (!inView)
                rows[row]->Clear();
        }
    }

    const Ref<ScrollView> list = ScreenRoot()->Add<ScrollView>().WithStyle("height: 100px");
    std::vector<Ref<>> rows;
};

TEST_F(BindingListTest, AClickFindsARowThatIsMadeOnlyOnceItIsScrolledTo)
{
    EXPECT_EQ(Run("click #row25\nclick #row1"), 0) << errors.str();
    EXPECT_THAT(clicks, ElementsAre("row25", "row1"));
}

TEST_F(BindingListTest, AListWithoutTheTargetIsPutBackWhereItWas)
{
    // The list is laid out first, so that 200 lies within its range of 900 - 100 = 800. The last
    // row is row29, so the search fails and has to undo its scrolling.
    engine.Step();
    list->SetOffset(200);
    EXPECT_EQ(Run("click #row30"), 1);
    EXPECT_EQ(list->Offset(), 200);
}

TEST_F(ScriptTest, TypingTappingAndDraggingGoThroughTheInput)
{
    const Ref<> root = ScreenRoot();
    AddButton(root, "corner");
    const auto field = root->Add<TextField>().WithName("code").WithStyle("height: 30px");
    const auto list = root->Add<ScrollView>().WithStyle("height: 90px");
    list->Add().WithStyle("height: 900px; flex-shrink: 0");
    // Taps and drags are in screen pixels: (150, 50) lies within the corner button's 160 by 60
    // pixels, but outside its 80 by 30 units. The drag of 140 pixels is 70 units of list.
    EXPECT_EQ(Run("click #code\ntype né 12\ntap 150 50\ndrag 200 280 200 140"), 0);
    EXPECT_EQ(field->Value(), "né 12");
    EXPECT_THAT(clicks, ElementsAre("corner"));
    EXPECT_GT(list->Offset(), 40);
}

TEST_F(ScriptTest, ScreenshotAndTreeDescribeTheSameScreen)
{
    ScreenRoot()->Add<Label>("Hi").WithName("box").WithClass("a b").WithStyle(
        "margin-left: 100px; width: 50px; height: 40px; background-color: #ff0000");
    const auto picture = engine.Folder() / "shot.png";
    const auto tree = engine.Folder() / "tree.json";
    ASSERT_EQ(Run("screenshot " + picture.string() + "\ntree " + tree.string()), 0);

    EXPECT_THAT(Image::Load(picture).value().At(295, 75), IsColor(255, 0, 0));
    EXPECT_EQ(
        JsonValue::Parse(Files::ReadAll(tree))[0]["children"][0].Dump(),
        R"({"name":"box","type":"Label","classes":["a","b"],"text":"Hi",)"
        R"("rect":{"x":200,"y":0,"width":100,"height":80},"shown":true,"enabled":true,"focused":false,"children":[]})");
}

TEST_F(ScriptTest, TheScriptGoesOnWhileTheApplicationIsPaused)
{
    Subscriptions listening;
    listening +=
        engine.Runtime().OnPauseChanged.Subscribe([](bool paused) { Log::Info(Untagged, "paused={}", paused); });
    listening += NetworkSwitch::Changed().Subscribe([](bool offline) { Log::Info(Untagged, "offline={}", offline); });
    listening +=
        Device::Current().OnDeepLinkActivated.Subscribe([](const std::string& url) { Log::Info(Untagged, "{}", url); });
    // Two logged lines hold "paused=", so two waits for it succeed and the third fails, which
    // gives exit code 1 after the echo. The line paused=false counts among them although an
    // earlier wait found it by its full text.
    EXPECT_EQ(Run("pause\noffline\nsleep 0.5\nlink app://x\nonline\nresume\n"
                  "wait-log paused=false\nwait-log offline=true\nwait-log app://x\nwait-log paused=\nwait-log paused=\n"
                  "echo reached\nwait-log paused="),
              1);
    EXPECT_EQ(output.str(), "reached\n");
}

TEST_F(ScriptTest, QuitEndsTheScriptThere)
{
    EXPECT_EQ(Run("quit\nnonsense"), 0);
    EXPECT_TRUE(engine.Runtime().IsQuitting());
}

TEST_F(ScriptTest, AFlatViewIsDraggedRoundToATargetBehindIt)
{
    AddButton(WorldRoot(150), "behind");
    Node& camera = Camera::Main()->GetNode();
    // Turns the view while the right button is held, as an application would: 100 pixels to the
    // right take 15 degrees off the yaw. Without such a handler a look command fails, as the
    // failure table expects.
    const auto looking = engine.Runtime().OnUpdate.Subscribe([&] {
        if (const MouseState& mouse = Input::Current().Mouse(); mouse.IsDown(MouseButton::Right)) {
            const Vec3 angles = EulerAngles(camera.Rotation());
            camera.SetRotation(Euler(angles.x - mouse.Delta.y * 0.15f, angles.y - mouse.Delta.x * 0.15f));
        }
    });
    EXPECT_EQ(Run("click #behind\nlook -40 20"), 0) << errors.str();
    EXPECT_THAT(clicks, ElementsAre("behind"));
    EXPECT_THAT(EulerAngles(camera.Rotation()), IsNear({-20, -40, 0}, 0.2f));
}

struct Failure {
    const char* Command;
    const char* Reason;
};

class ScriptFailureTest : public ScriptTest, public testing::WithParamInterface<Failure> {};

TEST_P(ScriptFailureTest, SaysWhereAndWhyAndStops)
{
    AddButton(ScreenRoot(), "stays");
    EXPECT_EQ(Run(std::string("\n") + GetParam().Command + "\necho went on"), 1);
    EXPECT_THAT(errors.str(), AllOf(HasSubstr("line 2"), HasSubstr(GetParam().Reason)));
    EXPECT_THAT(output.str(), IsEmpty());
}

const Failure Failures[] = {
    {"jump", "no such command"},
    {"tap 1", "expected: tap X Y"},
    {"sleep -1", "expected: sleep SECONDS"},
    {"sleep nan", "expected: sleep SECONDS"},
    {"pause now", "expected: pause"},
    {"click stays", "a target is"},
    {"wait #never", "#never is not shown after 20 s"},
    {"wait-gone #stays", "#stays is still shown"},
    {"controllers off", "needs a simulated headset"},
    {"look 90 0", "does not turn"},
    {"screenshot /proc/none/x.png", "/proc/none"},
};
// With the prefix left empty, the tests are told apart by their index in the table: /3 is "sleep
// nan".
INSTANTIATE_TEST_SUITE_P(, ScriptFailureTest, testing::ValuesIn(Failures));

class HeadsetScriptTest : public ScriptTest {
protected:
    HeadsetScriptTest() : ScriptTest(DeviceType::Pico) {}
};

TEST_F(HeadsetScriptTest, ClickUsesTheControllerAndLookAtTheGaze)
{
    const Preferences preferences;
    XR::XRRig::Install(nullptr, false);
    const Ref<> root = WorldRoot(70);
    XR::VRCursor::Attach(root);
    AddButton(root, "aside");
    AddButton(root, "below");
    // Two clicks on "aside" and a gaze of 1.5 s give one press: the click with the controllers off
    // does nothing, and the gaze is too short. The 2.1 s on "below" are enough.
    EXPECT_EQ(Run("click #aside\ncontrollers off\nclick #aside\nwait #gaze-dot\n"
                  "look-at #aside\nsleep 1.5\nlook-at #below\nsleep 2.1"),
              0)
        << errors.str();
    EXPECT_THAT(clicks, ElementsAre("aside", "below"));
}

TEST_F(HeadsetScriptTest, TheMouseAimsTheControllerAtWhatIsUnderIt)
{
    const Preferences preferences;
    XR::XRRig::Install(nullptr, false);
    const Ref<> button = AddButton(WorldRoot(0), "ahead");
    engine.Step();
    const Vec2 pixel = Document::Of(button)->ScreenRect(button)->Center();
    EXPECT_EQ(Run(fmt::format("tap {} {}", pixel.x, pixel.y)), 0) << errors.str();
    EXPECT_THAT(clicks, ElementsAre("ahead"));
}

} // namespace
} // namespace ViviruZI::Testing
