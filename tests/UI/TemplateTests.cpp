/*
 * Builds the real screens from their templates in each form factor and checks that code and
 * templates agree. The first test fills every listed panel through its setters, then inspects its
 * buttons and finally demands a log without warnings or errors. The second compares the laid-out
 * height of virtual lists with the height computed from their row types. Both show their panels
 * one after another in the same fixture, so a panel is taken away before a different one is
 * checked.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "UI/Screens/Chrome/VRTopBar.h"
#include "UI/Screens/Course/CourseDetailsPanel.h"
#include "UI/Screens/Home/HomePanel.h"
#include "UI/Screens/Scenario/ScenarioDetailsPanel.h"
#include "UI/Screens/Settings/EditProfilePanel.h"
#include "UI/Screens/Settings/SettingsPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceGroupPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceSuccessPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceWaitingPanel.h"
#include "UI/Screens/SignIn/AcceptTermsPanel.h"
#include "UI/Screens/SignIn/DemoPanel.h"
#include "UI/Screens/SignIn/EmailSentPanel.h"
#include "UI/Screens/SignIn/FillCodePanel.h"
#include "UI/Screens/SignIn/FillEmailPanel.h"
#include "UI/Screens/SignIn/WelcomePanel.h"
#include "UI/Support/ViewFixture.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

// GoogleTest builds a new fixture for each test and form factor, so GetParam is already valid when
// the view member is initialized.
class Templates : public testing::TestWithParam<FormFactor> {
protected:
    /// Elements are looked up when they are needed, so `fill` calls every setter.
    template <class Screen, class... Args>
    void Check(ScreenLayout layout, std::function<void(Screen&)> fill, Args... args)
    {
        // A failure inside the shared check would otherwise not tell which template it came from;
        // the layout appears as its number.
        SCOPED_TRACE(static_cast<int>(layout));
        // Screen is named by the caller and only the argument types are deduced, which is why a
        // generic lambda can convert to the std::function parameter.
        const auto screen = view.Show<Screen>(layout, std::move(args)...);
        fill(*screen);
        // Time passes and a paint runs before the buttons are measured, so sizes and hit tests see
        // the settled state after the setters, and problems that only painting would log are
        // caught too.
        view.Ui.Advance(400ms);
        view.Ui.GetPanel().Paint();

        for (const auto& button : screen->Root()->template FindAll<Button>()) {
            if (!button->IsDisplayed())
                continue;
            // The shorter side decides: a button of 200 by 12 fails although it is wide.
            EXPECT_GE(std::min(button->Width(), button->Height()), 16) << button->Name();
            // Buttons in a scroll view may lie outside its visible part, where a pick at their
            // middle would rightly find something else.
            if (button->IsEnabled() && !button->Closest("ScrollView")) {
                const Vec2 middle = button->LocalToPanel(button->Layout().Size() / 2.0f);
                // The pick may return a child such as a label or icon, so the button only has to
                // contain the element that was hit.
                EXPECT_TRUE(button->Contains(view.Ui.GetPanel().Pick(middle))) << button->Name() << " is covered";
            }
        }
        // Without this the finished screen would stay in the panel and could cover the buttons of
        // the next one.
        screen->Remove();
    }

    ViewFixture view{GetParam()};
    Picture picture = Engine::Texture::White();
    Action none;
};

TEST_P(Templates, GiveEveryPanelTheElementsThatItNeeds)
{
    // Has to exist before the first panel is built, since the two expectations at the end cover
    // everything logged in between.
    const LogCapture log;
    // Generic lambdas let panels of unrelated types share one filling step, as long as each has a
    // Configure with these parameters.
    const auto configure = [&](auto& panel) { panel.Configure(picture); };
    const auto configureWithName = [&](auto& panel) { panel.Configure(picture, "Name"); };

    Check<WelcomePanel>(
        ScreenLayout::Welcome,
        [&](auto& panel) {
            panel.Configure(picture, picture);
            panel.ShowOfflineNotification();
        },
        none, Action([] {}), none);
    Check<FillCodePanel>(ScreenLayout::FillCode, configure, TextCallback(), none, none);
    Check<FillEmailPanel>(ScreenLayout::FillEmail, configure, TextCallback(), none);
    Check<EmailSentPanel>(ScreenLayout::EmailSent, configureWithName, none, none, none);
    Check<DemoPanel>(ScreenLayout::Demo, configure, none, none, none);
    Check<AcceptTermsPanel>(ScreenLayout::AcceptTerms, configure, none);
    Check<SharedDeviceWaitingPanel>(ScreenLayout::SharedDeviceWaiting, configure, none);
    Check<SharedDeviceSuccessPanel>(ScreenLayout::SharedDeviceSuccess, configureWithName, none);
    Check<EditProfilePanel>(ScreenLayout::EditProfile, [](auto& panel) { panel.SetData("A", "B"); }, none, nullptr);
    Check<SharedDeviceGroupPanel>(
        ScreenLayout::SharedDeviceGroup,
        [&](auto& panel) {
            // The shared step sets the picture first; the calls after it reach the elements for
            // several groups, for the member list and for the offline state in a single pass.
            configure(panel);
            panel.SetMultiGroup(true);
            panel.SetData({"Group", {{"1", "Ana"}}});
            panel.SetOffline(true);
        },
        TextCallback(), none, none);
    Check<HomePanel>(
        ScreenLayout::Home,
        [&](auto& panel) {
            configureWithName(panel);
            panel.SetFilterDotVisible(true);
            panel.SetAllContent(ScenarioCards(2), ScenarioCards(1), {{"course"}});
        },
        HomePanel::Actions{});
    Check<CourseDetailsPanel>(
        ScreenLayout::CourseDetails,
        [](auto& panel) {
            panel.SetCourseData(
                {.Title = "Course", .Scenarios = ScenarioCards(2), .CourseDownloadCard = {{"Get", "it"}}});
            panel.SetVRDownloadState(false, "1 GB", false, false);
        },
        CourseDetailsPanel::Actions{});
    Check<ScenarioDetailsPanel>(
        ScreenLayout::ScenarioDetails,
        [](auto& panel) {
            panel.SetData({.Title = "Scenario", .IsRoleplay = true, .ShowPlayOnAnotherDevice = true});
            panel.SetQualityLabel("High");
            panel.SetLanguage("Dutch", true);
            panel.SetVoiceControl(true, true);
            panel.SetDownloadState(DownloadState::Queued);
        },
        ScenarioDetailsPanel::Actions{});
    Check<SettingsPanel>(
        ScreenLayout::Settings,
        [](auto& panel) {
            // One card of each of twelve kinds, so every kind listed here is built from its
            // template at least once.
            panel.SetData({"1",
                           {UserCardData{}, AnotherDeviceCardData{}, SharedDeviceData{}, VideoQualityCardData{},
                            LanguageCardData{}, PassthroughCardData{}, GazeCardData{}, StorageCardData{"", true, true},
                            UnavailableScenariosCardData{"", true}, VoiceModelsCardData{}, VersionCardData{},
                            ScenarioCardData{}}});
        },
        SettingsActions{});
    // The top bar is checked only in VR; phone and tablet runs skip it.
    if (GetParam() == FormFactor::VR) {
        Check<VRTopBar>(ScreenLayout::TopBar, [&](auto& bar) {
            bar.Configure(picture, none);
            bar.SetLoggedIn("Ana");
            bar.UpdateBattery(1);
            bar.UpdateClock();
            bar.SetOffline();
        });
    }

    EXPECT_THAT(log.Warnings(), ElementsAre());
    EXPECT_THAT(log.Errors(), ElementsAre());
}

/// The spacers and the scroll range are right only if the sheets give each row the height that its type declares.
TEST_P(Templates, GiveEveryListRowItsDeclaredHeight)
{
    const auto expectAgreement = [&](const ListPanel& panel) {
        // The rows have to be laid out before the content height means anything.
        view.Ui.Frame();
        const Ref<ScrollView> scroll = panel.List().Root();
        std::string types;
        for (const VirtualItem& item : panel.List().Items())
            types += item.TypeId + " ";
        // The content is the bound rows plus the spacers. A bound row drawn 10 px taller than
        // declared makes the content 10 px taller than the total, and the message lists the row
        // types to search. Rows outside the window count at their declared height, so they cannot
        // reveal a mismatch.
        EXPECT_EQ(scroll->Content()->Height(), panel.List().TotalHeight()) << types;
    };

    auto home = view.Show<HomePanel>(ScreenLayout::Home, HomePanel::Actions{});
    // Placeholder rows have templates of their own, so both variants are measured before real
    // content replaces them.
    for (const bool courses : {false, true}) {
        home->ShowSmartSkeletons(courses);
        expectAgreement(*home);
    }
    // Four scenarios and three courses give the tabs different rows; the banner is switched on
    // before the tabs are measured.
    home->SetAllContent(ScenarioCards(4), {}, {{"a"}, {"b"}, {"c"}});
    home->ShowDemoBanner(true);
    for (const HomeTab tab : {HomeTab::Courses, HomeTab::Scenarios, HomeTab::Test}) {
        home->SetActiveTab(tab, false);
        expectAgreement(*home);
    }
    // The home panel ends here, before the course panel is shown in the same view.
    home.reset();

    const auto course = view.Show<CourseDetailsPanel>(ScreenLayout::CourseDetails, CourseDetailsPanel::Actions{});
    course->SetCourseData(
        {.AboutDescription = "About", .Scenarios = ScenarioCards(4), .CourseDownloadCard = {{.IsNotification = true}}});
    expectAgreement(*course);
    course->SetActiveTab(CourseDetailsTab::About, false);
    expectAgreement(*course);
}

// Each of the two tests runs three times, once for each form factor.
INSTANTIATE_TEST_SUITE_P(FormFactors, Templates,
                         testing::Values(FormFactor::Phone, FormFactor::Tablet, FormFactor::VR));

} // namespace
} // namespace ViviruZI::UI
