/*
 * Checks a debug panel that lists queued attempts on a headset. Rows passed to Show are read back
 * as label texts and colours, and taps on its three buttons are read back as the events they
 * raise, up to the point where the panel is disposed.
 */
#include "UI/Screens/Debug/VRAttemptQueueDebugPanel.h"
#include "UI/Support/ViewFixture.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;
using Row = VRAttemptQueueDebugPanel::Row;

class AttemptQueuePanel : public testing::Test, protected ViewFixture {
protected:
    // The fixture is a base class, so it is ready before Panel is built and is still there when
    // Panel is destroyed.
    AttemptQueuePanel() : ViewFixture(FormFactor::VR)
    {
        Panel.Root()->Style().SetSize(900, 500);
        Ui.Show(Panel.Root());
    }

    std::vector<std::string> Lines() const { return Texts(".attempt-queue-row > Label"); }
    /// Refresh, Expire tokens and Flush now.
    UI::Ref<> ButtonAt(std::size_t index) const { return Get("#attempt-queue")->FindAll<Button>("Button").at(index); }

    VRAttemptQueueDebugPanel Panel;
};

TEST_F(AttemptQueuePanel, SummarisesTheQueueAndMarksWhatCanNoLongerBeDelivered)
{
    EXPECT_EQ(Text("#attempt-queue-summary"), "(not read yet)");
    Panel.Show(std::vector<Row>{
        {.ShortId = "1a2b3c4d", .Age = "5 min", .Retries = 2, .EventCount = 7, .ScenarioIds = "101,102"},
        {.ShortId = "9f8e7d6c",
         .Age = "3 d",
         .EventCount = 1,
         .AccessExpired = true,
         .RefreshExpired = true,
         .Reported = true}});
    // The new rows are read after a frame has run.
    Ui.Advance(16ms);

    // The second row is the one counted, as its refresh token has expired. The note after the dash
    // goes away when no row is in that state, as "1 waiting" below shows.
    EXPECT_EQ(Text("#attempt-queue-summary"), "2 waiting — 1 can no longer be delivered (refresh token expired)");
    EXPECT_THAT(Lines(), ElementsAre("1a2b3c4d   5 min old   retries 2   7 events",
                                     "scenarios 101,102   access valid   refresh valid",
                                     "9f8e7d6c   3 d old   retries 0   1 events",
                                     "scenarios ?   access EXPIRED   refresh EXPIRED   [reported]"));
    // Each row has two labels, so indices 1 and 3 are the status lines of the first and second
    // row.
    const auto states = Get("#attempt-queue-list")->FindAll<Label>(".attempt-queue-row > Label");
    EXPECT_EQ(states[1]->Resolved().Color, (Color{0.75f, 0.8f, 0.85f, 1}));
    EXPECT_EQ(states[3]->Resolved().Color, (Color{1, 0.45f, 0.45f, 1}));

    Panel.Show(std::vector<Row>{{.ShortId = "1a2b3c4d", .Age = "6 min"}});
    EXPECT_EQ(Text("#attempt-queue-summary"), "1 waiting");
    // No list at all and a list without rows must read the same, and both must clear the rows
    // shown before.
    for (const auto& empty : {std::optional<std::vector<Row>>{}, std::optional(std::vector<Row>{})}) {
        Panel.Show(empty);
        Ui.Advance(16ms);
        EXPECT_EQ(Text("#attempt-queue-summary"), "queue is EMPTY — everything played has reached the backend");
        EXPECT_THAT(Lines(), ElementsAre());
    }
}

TEST_F(AttemptQueuePanel, ReportsPressesUntilItIsDisposed)
{
    // Nobody is subscribed yet, so this press must pass without effect; a late delivery would show
    // up as a fourth call below.
    Ui.Tap(ButtonAt(2));
    // The subscriptions are held to the end of the test, so the silence after Dispose is owed to
    // Dispose and not to a subscription that has ended.
    const auto pressed = Panel.OnRefreshClicked.Subscribe([this] { Calls.push_back("refresh"); });
    const auto expired = Panel.OnExpireTokensClicked.Subscribe([this] { Calls.push_back("expire"); });
    const auto flushed = Panel.OnFlushClicked.Subscribe([this] { Calls.push_back("flush"); });
    for (std::size_t index = 0; index < 3; ++index)
        Ui.Tap(ButtonAt(index));
    EXPECT_THAT(Calls, ElementsAre("refresh", "expire", "flush"));

    Panel.SetVisible(false);
    EXPECT_FALSE(Shows("#attempt-queue"));
    Panel.SetVisible(true);
    // Found while the panel is still in the tree, because Dispose takes its root out. The root is
    // then shown again to prove that even a button that can be tapped reports nothing.
    const auto flush = ButtonAt(2);
    Panel.Dispose();
    EXPECT_FALSE(Panel.Root()->Parent());
    Ui.Show(Panel.Root());
    Ui.Tap(flush);
    EXPECT_THAT(Calls, ElementsAre("refresh", "expire", "flush"));
}

} // namespace
} // namespace ViviruZI::UI
