/*
 * Checks row virtualization, paging and drag gestures on a test panel by comparing exact offsets,
 * bound rows and recorded callbacks. The virtual list tests share a fixture that counts how often
 * rows are made, bound and unbound. Fill supplies the data and Attach gives the list a laid-out
 * viewport; Window needs both before its heights mean anything. The gesture tests send pointer
 * input through the panel and read back the scroll offset or the recorded calls.
 */
#include "UI/Support/ViewFixture.h"
#include "UI/Utils/DragScrollManipulator.h"
#include "UI/Utils/EdgeSwipeManipulator.h"
#include "UI/Utils/VirtualScrollView.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Rows of 100 px, named after their index, in a viewport of 600 px.
class VirtualList : public testing::Test {
protected:
    VirtualList()
    {
        // The styled height has to equal the 100 given to RegisterItemType, because the spacers
        // stand in for unbound rows at the registered height.
        const auto make = [this] { return ++made, Make().WithStyle("height: 100px"); };
        const auto bind = [this](const Ref<>& row, const std::any& index) {
            ++bound;
            row->SetName(std::to_string(std::any_cast<int>(index)));
        };
        list.RegisterItemType("row", 100, make, bind, [this](const Ref<>&) { ++unbound; });
    }

    void Fill(int count)
    {
        std::vector<VirtualItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back({"row", i});
        list.SetItems(std::move(items));
    }

    void Attach()
    {
        view.Ui.Root()->Add().WithStyle("height: 600px")->Add(list.Root());
        view.Ui.Frame();
    }

    /// The first and last bound row and the heights of the two spacers.
    std::string Window()
    {
        view.Ui.Frame();
        const auto rows = list.ActiveElements();
        // Consecutive names are what allow the first and last row to describe the whole window.
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_EQ(std::stoi(rows[i]->Name()), std::stoi(rows[i - 1]->Name()) + 1);
        return fmt::format("{} [{}] {}", view.Get("#virtual-spacer-top")->Height(),
                           rows.empty() ? "" : rows.front()->Name() + "-" + rows.back()->Name(),
                           view.Get("#virtual-spacer-bottom")->Height());
    }

    ViewFixture view;
    VirtualScrollView list;
    int made = 0, bound = 0, unbound = 0;
};

TEST_F(VirtualList, BindsAViewportEitherSideOfTheVisibleRows)
{
    Attach();
    Fill(20);
    // The window reaches one viewport past each edge. At 0 it ends at 1200 px, so rows 0 to 11 are
    // bound and the other 8 make an 800 px spacer; at 700 it covers 100 to 1900 px, rows 1 to 18.
    EXPECT_EQ(Window(), "0 [0-11] 800");
    list.SetScrollPosition(700);
    EXPECT_EQ(Window(), "100 [1-18] 100");
    list.SetScrollPosition(0);
    EXPECT_EQ(Window(), "0 [0-11] 800");

    list.SetScrollPosition(1400);
    // Three rows are shorter than the viewport, so the position of 1400 has to fall back to 0.
    Fill(3);
    EXPECT_EQ(Window(), "0 [0-2] 0");
    EXPECT_EQ(list.ScrollPosition(), 0);
    Fill(0);
    EXPECT_EQ(Window(), "0 [] 0");
}

TEST_F(VirtualList, TouchesOnlyTheRowsThatEnterAndLeave)
{
    Attach();
    Fill(5000);
    view.Ui.Frame();
    list.SetScrollPosition(2050);
    made = bound = unbound = 0;

    // At 2050 and at 2060 the window touches rows 14 to 32, so nothing changes. At 2160 row 14
    // leaves and row 33 enters using an existing element, hence no new one is made.
    list.SetScrollPosition(2060);
    list.ForceRefresh();
    EXPECT_THAT((std::array{made, bound, unbound}), ElementsAre(0, 0, 0));
    list.SetScrollPosition(2160);
    EXPECT_THAT((std::array{made, bound, unbound}), ElementsAre(0, 1, 1));
}

TEST_F(VirtualList, KeepsAPositionUntilItIsLaidOut)
{
    list.SetScrollPosition(700);
    Fill(20);
    EXPECT_EQ(bound, 0);
    Attach();
    EXPECT_EQ(Window(), "100 [1-18] 100");
}

TEST_F(VirtualList, PagesToTheRowThatWasCutOff)
{
    Attach();
    Fill(20);
    // At 50 the viewport ends at 650 and cuts row 6, so paging down puts that row's top at 600.
    // The last page stops at 2000 - 600 = 1400, and paging up from there moves a full 600 to 800.
    list.SetScrollPosition(50);
    for (const auto [direction, expected] :
         {std::pair{1, 600}, {1, 1200}, {1, 1400}, {1, 1400}, {-1, 800}, {-1, 200}, {-1, 0}}) {
        view.Ui.Frame();
        list.ScrollByPage(static_cast<float>(direction));
        view.Ui.Advance(300ms);
        EXPECT_EQ(list.ScrollPosition(), expected);
    }
}

TEST(ScrollPagingTest, CrossesARowThatIsTallerThanTheViewport)
{
    const ScrollPaging::RowSpan rows[] = {{0, 50}, {50, 1450}};
    std::vector<float> stops;
    float offset = 0;
    // Each result is the next call's start. Inside the tall row a page is 400 of the 500 px
    // viewport, and the ends clamp: 800 + 400 stops at 1000, and 200 - 400 stops at 0.
    for (const float direction : {1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f})
        stops.push_back(offset = ScrollPaging::SnapScrollTarget(rows, offset, 500, 1000, direction));
    EXPECT_THAT(stops, ElementsAre(400, 800, 1000, 600, 200, 0));
}

TEST(DragScroll, LetsClicksThroughAndScrollsWithInertiaBeyondTheThreshold)
{
    ViewFixture view(FormFactor::VR);
    const auto scroll = Make<ScrollView>().WithStyle("height: 400px");
    scroll->Add<Button>("", view.Record("click")).WithStyle("height: 9000px; flex-shrink: 0");
    const auto drag = scroll->AddManipulator<DragScrollManipulator>();
    view.Ui.Show(scroll);

    // A movement of 20 px stays below the threshold, so it still counts as a click and scrolls
    // nothing.
    view.Ui.Drag({100, 300}, {100, 280});
    EXPECT_EQ(scroll->Offset(), 0);
    EXPECT_THAT(view.Calls, ElementsAre("click"));

    view.Ui.Press({100, 300});
    view.Ui.Advance(100ms);
    view.Ui.MoveTo({100, 100});
    EXPECT_EQ(scroll->Offset(), 200);
    view.Ui.Release();
    view.Ui.Advance(200ms);
    EXPECT_GT(scroll->Offset(), 300);
    EXPECT_THAT(view.Calls, ElementsAre("click"));

    // The tap halts the glide, so the offset read next is steady enough to compare after the
    // disabled drag.
    view.Ui.TapAt({100, 100});
    const float stoppedAt = scroll->Offset();
    drag->SetEnabled(false);
    view.Ui.Drag({100, 300}, {100, 100});
    EXPECT_EQ(scroll->Offset(), stoppedAt);
}

TEST(EdgeSwipe, GoesBackOnceForAFlatSwipeFromTheEdge)
{
    ViewFixture view;
    view.Ui.Show(Make().WithStyle("flex-grow: 1"))->AddManipulator<EdgeSwipeManipulator>(view.Record("back"));

    struct Case {
        Vec2 From, To;
        std::size_t Backs;
    };
    // The cases bracket each limit: a start at 41 is too far in, 75 px of travel is too short
    // while 85 is enough, and a drop of 60 over 85 px is too steep while 30 is not. The 340 px
    // swipe must still report only once.
    for (const Case swipe : {Case{{41, 100}, {300, 100}, 0},
                             {{10, 100}, {95, 130}, 1},
                             {{10, 100}, {95, 160}, 0},
                             {{10, 100}, {85, 100}, 0},
                             {{10, 100}, {350, 100}, 1}}) {
        view.Calls.clear();
        view.Ui.Drag(swipe.From, swipe.To);
        EXPECT_EQ(view.Calls.size(), swipe.Backs) << swipe.To.x << ", " << swipe.To.y;
    }
}

} // namespace
} // namespace ViviruZI::UI
