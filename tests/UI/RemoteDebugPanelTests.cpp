/*
 * Writes log lines and checks what the headset's debug panel shows of them, along with its session
 * labels and stream buttons. Lines may come from any thread; the panel queues them and makes its
 * labels on the next Ui.Frame, so a test writes, runs a frame and then reads. The fixture owns the
 * panel, which listens from its construction until Dispose. Colours, the limit on lines and the
 * buttons are checked on the elements themselves.
 */
#include "UI/Screens/Debug/VRRemoteDebugPanel.h"
#include "UI/Support/ViewFixture.h"

#include <thread>

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Log::Category Remote{"Remote"};
constexpr Log::Category Downloads{"Downloads"};
constexpr Log::Category StreamKitLines{"StreamKit"};
// Its tag is hidden. The test below uses it for an empty line, which must not appear.
constexpr Log::Category Untagged{"Test", Log::Category::Tag::Hidden};

class RemoteDebugPanel : public testing::Test, protected ViewFixture {
protected:
    RemoteDebugPanel() : ViewFixture(FormFactor::VR)
    {
        // The panel's root is shown by itself here, so it is given a size of its own.
        Panel.Root()->Style().SetSize(1100, 1400);
        Ui.Show(Panel.Root());
        Panel.SetVisible(true);
    }

    std::vector<std::string> Lines() const { return Texts(".vr-remote-debug__log-line"); }
    Color ColorOfLine(std::size_t index) const
    {
        return Get("#vr-remote-debug-log")->FindAll<Label>(".vr-remote-debug__log-line").at(index)->Resolved().Color;
    }
    // Throws when no button has this text, so a renamed button fails with a clear message instead
    // of an empty reference being tapped.
    UI::Ref<> ButtonNamed(std::string_view text) const
    {
        for (const auto& button : Get("#vr-remote-debug-panel")->FindAll<Button>("Button"))
            if (button->Text() == text)
                return button;
        throw std::logic_error("no such button");
    }

    VRRemoteDebugPanel Panel;
};

TEST_F(RemoteDebugPanel, ShowsTheTaggedLinesInTheColourOfTheirLevel)
{
    Log::Info(Remote, "Provider: stream Capturing");
    // This category is left out of the panel, as the list expected below shows.
    Log::Info(Downloads, "Scenario 7 done");
    Log::Write(Log::Level::Info, Untagged, "");
    Log::Warning(StreamKitLines, "No answer from the streaming service; trying again");
    Log::Error(Remote, "Provider: pipeline error: gone");
    EXPECT_THAT(Lines(), IsEmpty()) << "lines wait for the main thread's next pass";
    Ui.Frame();

    EXPECT_THAT(Lines(), ElementsAre("[Remote] Provider: stream Capturing",
                                     "[StreamKit] No answer from the streaming service; trying again",
                                     "[Remote] Provider: pipeline error: gone"));
    EXPECT_EQ(ColorOfLine(0), (Color{0.89f, 0.898f, 0.906f, 1}));
    EXPECT_EQ(ColorOfLine(1), (Color{0.91f, 0.776f, 0.039f, 1}));
    EXPECT_EQ(ColorOfLine(2), (Color{0.906f, 0.275f, 0.102f, 1}));

    // The join makes sure that the line has been written before the count is read. It still waits
    // for the next frame.
    std::thread([] { Log::Info(Remote, "from a worker"); }).join();
    EXPECT_EQ(Lines().size(), 3u);
    Ui.Frame();
    EXPECT_EQ(Lines().back(), "[Remote] from a worker");
}

TEST_F(RemoteDebugPanel, KeepsTheNewestTwoHundredLinesUntilCleared)
{
    for (int line = 1; line <= 201; ++line)
        Log::Info(Remote, "line {}", line);
    Ui.Frame();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), VRRemoteDebugPanel::MaxLines);
    EXPECT_EQ(lines.front(), "[Remote] line 2");
    EXPECT_EQ(lines.back(), "[Remote] line 201");
    const auto view = Get("#vr-remote-debug-log").As<ScrollView>();
    // Gives the new labels another pass of layout before the scroll range is read.
    Ui.Frame();
    EXPECT_GT(view->MaxOffset(), 0);
    EXPECT_EQ(view->Offset(), view->MaxOffset()) << "the newest line is in view";

    Ui.Tap(ButtonNamed("Clear"));
    EXPECT_THAT(Lines(), IsEmpty());
    Log::Info(Remote, "after the clear");
    Ui.Frame();
    EXPECT_THAT(Lines(), ElementsAre("[Remote] after the clear"));
}

TEST_F(RemoteDebugPanel, ChangesTheIdentifiersOnlyWhenTheyChange)
{
    const auto session = Get("#vr-remote-debug-panel")->FindAll<Label>(".vr-remote-debug__subtitle").at(1);
    const auto recording = Get("#vr-remote-debug-panel")->FindAll<Label>(".vr-remote-debug__subtitle").at(2);
    EXPECT_EQ(session->Text(), "session: —");
    // Text written over the label works as a probe: it survives unless the panel writes the label
    // again.
    session->SetText("untouched");
    Panel.SetSessionInfo(std::nullopt, std::nullopt);
    EXPECT_EQ(session->Text(), "untouched") << "none is what was shown";

    // An empty identifier differs from none, so the label is written again, but it is shown with
    // the same dash.
    Panel.SetSessionInfo("", std::nullopt);
    EXPECT_EQ(session->Text(), "session: —");
    Panel.SetSessionInfo("s-41", "r-7");
    EXPECT_EQ(session->Text(), "session: s-41");
    EXPECT_EQ(recording->Text(), "recording: r-7");
    recording->SetText("untouched");
    Panel.SetSessionInfo("s-41", "r-7");
    EXPECT_EQ(recording->Text(), "untouched");
}

TEST_F(RemoteDebugPanel, StopsListeningWhenDisposedButStillReportsPresses)
{
    const auto started = Panel.OnStartStreamClicked.Subscribe(Record("start"));
    const auto stopped = Panel.OnStopStreamClicked.Subscribe(Record("stop"));
    // Still queued when the panel is disposed of, so it must be dropped along with the lines that
    // come later.
    Log::Info(Remote, "queued before the end");
    Panel.Dispose();
    Log::Info(Remote, "after the end");
    Ui.Frame();
    EXPECT_THAT(Lines(), IsEmpty());

    // Dispose ends the listening to the log, not the buttons: both presses still reach their
    // subscribers.
    Ui.Tap(ButtonNamed("Start Stream"));
    Ui.Tap(ButtonNamed("Stop Stream"));
    EXPECT_THAT(Calls, ElementsAre("start", "stop"));
    Panel.SetVisible(false);
    EXPECT_FALSE(Shows("#vr-remote-debug-panel"));
}

} // namespace
} // namespace ViviruZI::UI
