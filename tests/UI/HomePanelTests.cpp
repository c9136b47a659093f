/*
 * Checks the home screen's list: the rows it builds for phone, tablet and headset, the scroll
 * position of its tabs, and how pictures and download states reach its cards. Home shows a
 * HomePanel whose image loader hands out tasks that a test completes by hand, so a picture can
 * come late, fail or be cancelled at a chosen moment. Rows reads the list's items, while Get,
 * Texts and FindAll look at the elements. Several tests use lists longer than the screen, because
 * an update has to reach a card that comes into view later as well as one already there.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "UI/Screens/Home/HomePanel.h"
#include "UI/Support/ViewFixture.h"

#include <fmt/ranges.h>

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct Home : ViewFixture {
    explicit Home(FormFactor form = FormFactor::Phone) : ViewFixture(form)
    {
        Panel = Show<HomePanel>(ScreenLayout::Home,
                                HomePanel::Actions{.OnTabChanged = [this](HomeTab) { Calls.push_back("tab"); },
                                                   .OnCardClicked = Record("card"),
                                                   .OnDemoClose = Record("demo closed")});
        // Indexing creates the source on the first request for a key. A later request for the same
        // key gets the same source, which may have been completed already.
        Panel->ImageLoader = [this](const std::string& key, const CancellationToken&) { return Loads[key].GetTask(); };
    }

    // Runs a frame so that pending changes are in the list, then joins the type of each item, top
    // to bottom, into one string.
    std::string Rows()
    {
        Ui.Frame();
        std::vector<std::string> types;
        for (const VirtualItem& item : Panel->List().Items())
            types.push_back(item.TypeId);
        return fmt::format("{}", fmt::join(types, " "));
    }

    /// They answer when the test says so, whatever their token says.
    std::map<std::string, TaskCompletionSource<Picture>> Loads;
    // Declared after Loads and so destroyed before it; both go before the ViewFixture base that
    // the panel is shown in.
    std::unique_ptr<HomePanel> Panel;
};

TEST(HomePanelTest, ComposesItsListForEachFormFactor)
{
    struct Case {
        FormFactor Form;
        const char* Loading;
        const char* Loaded;
    };
    // Four cards take four rows on a phone and two rows of two on a tablet or headset. Both
    // banners are asked for, yet only the LMS one is listed, as it goes before the demo banner. On
    // a headset the title and tabs are not rows of the list.
    const Case cases[] = {
        {FormFactor::Phone, "title lms-banner tabs skeleton-course-card skeleton-course-card skeleton-course-card",
         "title lms-banner tabs scenario-card scenario-card scenario-card scenario-card bottom-spacer"},
        {FormFactor::Tablet, "title lms-banner tabs skeleton-course-row skeleton-course-row",
         "title lms-banner tabs scenario-row scenario-row bottom-spacer"},
        {FormFactor::VR, "vr-skeleton-row vr-skeleton-row vr-skeleton-row",
         "vr-lms-banner vr-scenario-row vr-scenario-row bottom-spacer"},
    };
    for (const Case& expected : cases) {
        Home home(expected.Form);
        home.Panel->ShowDemoBanner(true);
        home.Panel->ShowLmsBanner(true, "Campus");
        home.Panel->ShowSmartSkeletons(true);
        EXPECT_EQ(home.Rows(), expected.Loading);

        home.Panel->SetAllContent(ScenarioCards(4), {}, {});
        EXPECT_EQ(home.Rows(), expected.Loaded);
        EXPECT_THAT(home.Texts("#card-title"), ElementsAre("s0", "s1", "s2", "s3"));
        EXPECT_TRUE(home.Shows("#tab-scenarios"));
        EXPECT_FALSE(home.Shows("#tab-courses"));
        // The second card shares a row with the first on the wider forms, so this also checks that
        // a tap is matched to the card and not to its row.
        home.Ui.Tap(home.Ui.Root()->FindAll("#card")[1]);
        EXPECT_THAT(home.Calls, ElementsAre("card s1"));
    }
}

TEST(HomePanelTest, TellsAnEmptyCatalogueFromAnEmptyFilter)
{
    Home home;
    home.Panel->SetAllContent({}, {}, {});
    EXPECT_EQ(home.Panel->ActiveTab(), HomeTab::Courses);
    EXPECT_EQ(home.Rows(), "title tabs empty-content bottom-spacer");

    home.Panel->SetFilterDotVisible(true);
    // Scenarios are now said to exist and the filter is marked as active, so the same empty lists
    // mean that the filter hides them, not that the catalogue is empty.
    home.Panel->SetContentAvailability(true, false, false);
    home.Panel->SetAllContent({}, {}, {});
    EXPECT_TRUE(home.Shows("#tab-scenarios"));
    EXPECT_EQ(home.Text("#empty-filter-msg"), "No scenarios match your filter");
}

TEST(HomePanelTest, TheDemoBannerGivesWayToTheNextOne)
{
    Home home;
    home.Panel->ShowGroupBanner(true, "Dock");
    home.Panel->ShowDemoBanner(true);
    home.Ui.Frame();
    // The demo banner hides itself as well as reporting the tap; the group banner, requested
    // earlier, then takes its place without being asked for again.
    home.Ui.Tap("#demo-close");
    EXPECT_THAT(home.Calls, ElementsAre("demo closed"));
    EXPECT_EQ(home.Text("#group-banner-label"), "You are playing in shared mode in Dock");
}

TEST(HomePanelTest, EachTabReturnsToItsOwnPosition)
{
    Home home;
    home.Panel->SetAllContent(ScenarioCards(30), ScenarioCards(1), {});
    home.Panel->SetScrollPosition(23);
    home.Ui.Frame();
    EXPECT_EQ(home.Get(".screen-header > .header-fade-title")->Resolved().Opacity, 0.5f);

    home.Panel->SetScrollPosition(2000);
    // The switch from code is not reported: the single "tab" below comes from the tap. The Test
    // tab has no position yet and starts at 0, while 2000 is kept for the scenarios.
    home.Panel->SetActiveTab(HomeTab::Test, false);
    home.Ui.Frame();
    EXPECT_EQ(home.Panel->GetScrollPosition(), 0);
    home.Ui.Tap("#tab-scenarios");
    EXPECT_EQ(home.Panel->GetScrollPosition(), 2000);
    EXPECT_THAT(home.Calls, ElementsAre("tab"));
}

TEST(HomePanelTest, ARecycledCardNeverGetsItsFormerPicture)
{
    Home home;
    home.Panel->ShowScenarioCards(ScenarioCards(1));
    // Replaces the card while its picture is still loading. The result that arrives next belongs
    // to the former card and must not appear on this one.
    home.Panel->ShowScenarioCards({{.Id = "without a picture"}});
    home.Loads["picture-0"].TrySetResult(Engine::Texture::White());
    home.Ui.Frame();
    EXPECT_THAT(home.Panel->CollectInUseTextures(), ElementsAre());

    // The source for picture-0 is complete by now, so the same card gets its picture without
    // another TrySetResult.
    home.Panel->ShowScenarioCards(ScenarioCards(1));
    home.Ui.Frame();
    EXPECT_THAT(home.Panel->CollectInUseTextures(), ElementsAre(Engine::Texture::White()));
}

TEST(HomePanelTest, WarnsOfAFailedLoadAndSurvivesOneThatOutlivesIt)
{
    Home home;
    const LogCapture log;
    home.Panel->ShowScenarioCards(ScenarioCards(3));
    // Of the three loads, the failed one gives the single warning and the cancelled one gives
    // none. The third ends after the panel is gone, so its completion must not reach into the
    // panel.
    home.Loads["picture-0"].TrySetException(std::make_exception_ptr(std::runtime_error("broken")));
    home.Loads["picture-1"].TrySetCanceled();
    home.Ui.Frame();
    home.Panel.reset();
    home.Ui.Frame();
    home.Loads["picture-2"].TrySetResult(Engine::Texture::White());
    home.Ui.Frame();
    EXPECT_THAT(log.Warnings(),
                ElementsAre(testing::HasSubstr("HomePanel: LazyLoadImage failed for picture-0: broken")));
}

TEST(HomePanelTest, DownloadChangesReachCardsOnAndOffTheScreen)
{
    Home home;
    home.Panel->ShowScenarioCards(ScenarioCards(40));
    home.Ui.Frame();
    // Searches again on each call, since scrolling changes which elements show which cards.
    // Counting from the end makes 0 the last card.
    const auto badge = [&](std::size_t fromTheEnd) {
        return home.Ui.Root()->FindAll<DownloadProgressIndicator>().rbegin()[fromTheEnd];
    };

    // Progress is held to the range up to 1, so 1.7 reads back as 1.
    home.Panel->UpdateCardDownloadState("s0", CardDownloadState::Downloading, 1.7f);
    home.Panel->UpdateCardDownloadState("s39", CardDownloadState::Queued, 0);
    EXPECT_EQ(home.Get("#download").As<DownloadProgressIndicator>()->Progress(), 1);
    // Far beyond the end, so the list stops at its last card. s39 shows the state it was given
    // while off the screen, and its neighbour s38 shows no badge.
    home.Panel->SetScrollPosition(1e6f);
    EXPECT_EQ(badge(0)->State(), CardDownloadState::Queued);
    EXPECT_FALSE(badge(1)->IsDisplayed());
}

TEST(HomePanelTest, ACourseMadeWholeShowsItsBadgeOnAndOffTheScreen)
{
    Home home;
    std::vector<CourseCardData> courses;
    for (int i = 0; i < 30; ++i)
        courses.push_back({.Id = fmt::format("c{}", i), .Title = fmt::format("c{}", i), .ScenarioCount = 2});
    home.Panel->ShowCourseCards(courses);
    home.Ui.Frame();
    ASSERT_EQ(home.Panel->ActiveTab(), HomeTab::Courses);
    const auto badges = [&] { return home.Ui.Root()->FindAll("#download"); };
    EXPECT_FALSE(badges().front()->IsDisplayed());

    home.Panel->UpdateCourseCardDownloaded("c0", true);
    home.Panel->UpdateCourseCardDownloaded("c29", true);
    // An identifier that is not in the list is ignored.
    home.Panel->UpdateCourseCardDownloaded("not-listed", true);
    EXPECT_TRUE(badges().front()->IsDisplayed());
    home.Panel->SetScrollPosition(1e6f);
    home.Ui.Frame();
    EXPECT_TRUE(badges().rbegin()[0]->IsDisplayed());
    EXPECT_FALSE(badges().rbegin()[1]->IsDisplayed());
}

TEST(HomePanelTest, PageButtonsFollowTheListOnAHeadset)
{
    Home home(FormFactor::VR);
    home.Panel->ShowScenarioCards(ScenarioCards(3));
    home.Ui.Frame();
    EXPECT_FALSE(home.Shows("#page-down"));

    home.Panel->ShowScenarioCards(ScenarioCards(12));
    home.Ui.Frame();
    EXPECT_FALSE(home.Get("#page-up")->IsEnabled());
    EXPECT_EQ(home.Get("#page-down")->PanelBounds().X, home.Get("#vr-content-frame")->PanelBounds().Right() + 8);
    // Twelve cards take two pages, so one press is enough to swap which button is enabled. Three
    // cards fit on one page and need no buttons.
    home.Ui.Tap("#page-down");
    home.Ui.Advance(300ms);
    EXPECT_TRUE(home.Get("#page-up")->IsEnabled());
    EXPECT_FALSE(home.Get("#page-down")->IsEnabled());
}

} // namespace
} // namespace ViviruZI::UI
