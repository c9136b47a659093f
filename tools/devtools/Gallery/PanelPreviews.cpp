/*
 * Builds the previews of whole screens, each made of a real panel, sample data and callbacks that
 * either log a line or open another preview. Show creates the panel from its layout and hands it
 * to the stage, which drops the previous screen. The function for a screen then fills the panel
 * and in many cases returns it, so that a variant can start from the finished screen and change
 * only what differs. The two lists at the end tie these functions to the names by which the
 * gallery finds them.
 */
#include "Previews.h"

#include "../LogCategories.h"
#include "Localization/L.h"
#include "UI/Screens/Chrome/OfflineBanner.h"
#include "UI/Screens/Chrome/VRClassInformBanner.h"
#include "UI/Screens/Course/CourseDetailsPanel.h"
#include "UI/Screens/Home/HomePanel.h"
#include "UI/Screens/Scenario/ScenarioDetailsPanel.h"
#include "UI/Screens/Settings/EditProfilePanel.h"
#include "UI/Screens/Settings/SettingsPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceSuccessPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceWaitingPanel.h"
#include "UI/Screens/SignIn/AcceptTermsPanel.h"
#include "UI/Screens/SignIn/DemoPanel.h"
#include "UI/Screens/SignIn/EmailSentPanel.h"
#include "UI/Screens/SignIn/FillCodePanel.h"
#include "UI/Screens/SignIn/FillEmailPanel.h"
#include "UI/Screens/SignIn/WelcomePanel.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::DevTools {

using namespace UI;

namespace {

using Context = const PreviewContext&;

// Scenario details go onto the layer, other layouts into the container. The panel is built before
// the stage clears the previous one. The returned reference is good only until the next Show or
// Clear, because the stage owns the panel.
template <class Panel, class... Args>
Panel& Show(Context gallery, ScreenLayout layout, Args... args)
{
    const Ref<> parent = layout == ScreenLayout::ScenarioDetails ? gallery.Stage.Layer() : gallery.Stage.Container();
    return gallery.Stage.Show(std::make_unique<Panel>(*Theme::LoadLayout(layout), std::move(args)...), parent);
}

/// A callback that logs `prefix` and its argument.
TextCallback LogsText(std::string prefix)
{
    // Nothing is put between the two parts, so a prefix brings its own separator: "Card clicked: "
    // and "abc" give "Card clicked: abc".
    return [prefix = std::move(prefix)](const std::string& text) { Log::Info(Logs::Plain, "{}{}", prefix, text); };
}

// Does nothing without a top bar, which exists only on a headset. Call it after Show, because Show
// clears the stage and thereby logs the bar out.
void Greet(Context gallery)
{
    if (VRTopBar* topBar = gallery.Stage.TopBar())
        topBar->SetLoggedIn(gallery.Samples.Title("Ana"));
}

// Returns the panel so that ShowOffline can go on from it.
WelcomePanel& ShowWelcome(Context gallery)
{
    auto& panel = Show<WelcomePanel>(gallery, ScreenLayout::Welcome, gallery.Opens("fill-code"), gallery.Opens("demo"),
                                     LogOnly("Settings"));
    panel.Configure(SampleContent::Cover(), SampleContent::Logo());
    return panel;
}

FillCodePanel& ShowFillCode(Context gallery)
{
    // Logs a fixed line in place of the text, so what was typed as a code stays out of the log.
    const auto signIn = [](const std::string&) { Log::Info(Logs::Plain, "Code: ***"); };
    auto& panel = Show<FillCodePanel>(gallery, ScreenLayout::FillCode, signIn, gallery.Opens("fill-email"),
                                      gallery.Opens("welcome"));
    panel.Configure(SampleContent::Logo());
    return panel;
}

void ShowFillEmail(Context gallery)
{
    // The panel hands over the entered text, while an Action takes no argument. This lambda drops
    // the text and opens the next preview, whatever was entered.
    const auto submit = [next = gallery.Opens("email-sent")](const std::string&) { next(); };
    Show<FillEmailPanel>(gallery, ScreenLayout::FillEmail, submit, gallery.Opens("fill-code"))
        .Configure(SampleContent::Logo());
}

void ShowEmailSent(Context gallery)
{
    Show<EmailSentPanel>(gallery, ScreenLayout::EmailSent, gallery.Opens("fill-code"), LogOnly("Retry"),
                         gallery.Opens("fill-email"))
        .Configure(SampleContent::Logo(), "ana.ferreira@example.com");
}

void ShowDemo(Context gallery)
{
    Show<DemoPanel>(gallery, ScreenLayout::Demo, LogOnly("Open demo"), LogOnly("Go to website"),
                    gallery.Opens("welcome"))
        .Configure(SampleContent::Logo());
}

void ShowAcceptTerms(Context gallery)
{
    Show<AcceptTermsPanel>(gallery, ScreenLayout::AcceptTerms, LogOnly("Agreed")).Configure(SampleContent::Logo());
}

void ShowSharedDeviceWaiting(Context gallery)
{
    Show<SharedDeviceWaitingPanel>(gallery, ScreenLayout::SharedDeviceWaiting, gallery.Opens("menu"))
        .Configure(SampleContent::Logo());
}

void ShowSharedDeviceSuccess(Context gallery)
{
    Show<SharedDeviceSuccessPanel>(gallery, ScreenLayout::SharedDeviceSuccess, gallery.Opens("menu"))
        .Configure(SampleContent::Logo(), "Test Device");
}

// The "group-filter" preview is a popup. It opens on the layer without clearing the stage, so this
// panel stays visible beneath it.
SharedDeviceGroupPanel& ShowGroup(Context gallery)
{
    auto& panel = Show<SharedDeviceGroupPanel>(gallery, ScreenLayout::SharedDeviceGroup, LogsText("User selected: "),
                                               gallery.Opens("settings"), gallery.Opens("group-filter"));
    panel.Configure(SampleContent::SmallLogo());
    panel.SetMultiGroup(true);
    panel.SetData(gallery.Samples.Group());
    return panel;
}

void ShowEditProfile(Context gallery)
{
    // Takes both texts but logs neither.
    const auto confirm = [](const std::string&, const std::string&) { Log::Info(Logs::Plain, "Profile confirmed"); };
    Show<EditProfilePanel>(gallery, ScreenLayout::EditProfile, gallery.Opens("settings"), confirm)
        .SetData(gallery.Samples.Title("Ana"), "");
}

// The base for the other home previews: it shows the demo banner and fills the content for all
// tabs, and the variants then switch parts on or off.
HomePanel& ShowHome(Context gallery)
{
    // The panel is made with its actions: the tab's action finds it through this.
    const auto shown = std::make_shared<HomePanel*>();
    // `shown` holds a null pointer until the panel exists, so this must not run before the
    // assignment below. The samples are captured as a copy, which makes the action independent of
    // the context. Tabs other than Courses, Test among them, get the scenario cards.
    const auto showTab = [shown, samples = gallery.Samples](HomeTab tab) {
        if (tab == HomeTab::Courses)
            (*shown)->ShowCourseCards(samples.Courses());
        else
            (*shown)->ShowScenarioCards(samples.Scenarios());
    };
    auto& panel = Show<HomePanel>(gallery, ScreenLayout::Home,
                                  HomePanel::Actions{.OnTabChanged = showTab,
                                                     .OnCardClicked = LogsText("Card clicked: "),
                                                     .OnSettings = LogOnly("Settings"),
                                                     .OnFilter = LogOnly("Filter"),
                                                     .OnDemoClose = LogOnly("Demo closed")});
    *shown = &panel;
    // From here on the tab action can find its panel, so calls that may switch tabs belong below
    // the assignment.
    panel.Configure(SampleContent::SmallLogo(), gallery.Samples.Title("Ana"));
    panel.ShowDemoBanner(true);
    panel.SetAllContent(gallery.Samples.Scenarios(), gallery.Samples.TestScenarios(), gallery.Samples.Courses());
    Greet(gallery);
    return panel;
}

// Keeps the demo banner that ShowHome turned on and adds the LMS banner to it.
void ShowHomeCourses(Context gallery)
{
    HomePanel& panel = ShowHome(gallery);
    panel.ShowLmsBanner(true, gallery.Samples.Title("Campus Online"));
    panel.SetActiveTab(HomeTab::Courses, false);
}

// Turns off the demo banner from ShowHome and shows the group banner in its place.
void ShowHomeBadges(Context gallery)
{
    HomePanel& panel = ShowHome(gallery);
    panel.SetFilterDotVisible(true);
    panel.ShowDemoBanner(false);
    panel.ShowGroupBanner(true, gallery.Samples.Title("Warehouse"));
    panel.SetActiveTab(HomeTab::Test, false);
}

CourseDetailsPanel& ShowCourseDetails(Context gallery)
{
    // The argument is ignored: whichever scenario is picked, the same "scenario-details" preview
    // opens.
    const auto openScenario = [next = gallery.Opens("scenario-details")](const std::string&) { next(); };
    auto& panel = Show<CourseDetailsPanel>(
        gallery, ScreenLayout::CourseDetails,
        CourseDetailsPanel::Actions{gallery.Opens("home"), openScenario, LogOnly("Download course")});
    panel.SetCourseData(gallery.Samples.Course());
    Greet(gallery);
    return panel;
}

// Changes the finished course screen: first the download card and the state for the headset, then
// the tab.
void ShowCourseAbout(Context gallery)
{
    CourseDetailsPanel& panel = ShowCourseDetails(gallery);
    panel.UpdateCourseDownloadCard({{L::CourseDetails_Message_Download("1.2 GB"), L::CourseDetails_Button_Download()}});
    panel.SetVRDownloadState(false, "1.2 GB", false, false);
    panel.SetActiveTab(CourseDetailsTab::About, false);
}

void ShowCourseWithoutRoom(Context gallery)
{
    ShowCourseDetails(gallery).UpdateCourseDownloadCard(
        {{.Description = L::CourseDetails_Notification_NotEnoughStorage(), .IsNotification = true}});
}

// Each tick of 50 ms adds 0.02, so the bar is full after about 50 ticks, or 2.5 seconds. The
// callback returns false once the progress reaches 1. The timer is set on the panel's own root
// because it keeps a reference to that panel. `mutable` lets the lambda count in its own copy of
// `progress`.
void SimulateDownload(ScenarioDetailsPanel& panel)
{
    panel.SetDownloadState(DownloadState::Downloading);
    panel.Root()->Every(50ms, [&panel, progress = 0.0f]() mutable {
        panel.SetDownloadProgress(progress += 0.02f);
        return progress < 1;
    });
}

ScenarioDetailsPanel& ShowScenarioDetails(Context gallery)
{
    auto& panel = Show<ScenarioDetailsPanel>(gallery, ScreenLayout::ScenarioDetails,
                                             ScenarioDetailsPanel::Actions{
                                                 .OnClose = gallery.Opens("home"),
                                                 .OnDelete = LogOnly("Delete download"),
                                                 .OnQualitySettings = LogOnly("Quality settings"),
                                                 .OnPlayOnAnotherDevice = LogOnly("Play on another device"),
                                             });
    // Both handlers need the panel itself, so they are attached after Show has returned it and not
    // passed in with the actions. The layout must contain both ids, since the results are used
    // without a check.
    panel.Root()->Get<Button>("#download-btn")->OnClick([&panel] { SimulateDownload(panel); });
    panel.Root()->Get<Button>("#delete-btn")->OnClick([&panel] {
        panel.SetDownloadState(DownloadState::NotDownloaded);
    });
    panel.SetData(gallery.Samples.Scenario());
    panel.SetQualityLabel(L::ScenarioDetails_Button_QualityHigh());
    return panel;
}

// Comes after the sample data on purpose: these calls replace single parts of what
// ShowScenarioDetails has set.
void ShowQueuedScenario(Context gallery)
{
    ScenarioDetailsPanel& panel = ShowScenarioDetails(gallery);
    panel.SetLanguage("English", true);
    panel.SetVoiceControl(true, true);
    panel.SetDownloadState(DownloadState::Queued);
    panel.SetWaitingForOtherDownload(true);
}

// Edits a copy of the sample and passes it to SetData a second time, over the data from
// ShowScenarioDetails. The download state is set last, so that it applies to the new data.
void ShowRoleplay(Context gallery)
{
    ScenarioDetailsData roleplay = gallery.Samples.Scenario();
    roleplay.IsRoleplay = true;
    roleplay.RoleplayDuration = RoleplayStrings::Duration(10);
    roleplay.NotificationText.clear();
    roleplay.ShowDeleteDownload = false;

    ScenarioDetailsPanel& panel = ShowScenarioDetails(gallery);
    panel.SetData(roleplay);
    panel.SetDownloadState(DownloadState::Downloaded);
}

// "Edit profile" only logs here; the preview of that panel is opened from the menu and leads back
// to this one.
SettingsPanel& ShowSettings(Context gallery)
{
    auto& panel = Show<SettingsPanel>(
        gallery, ScreenLayout::Settings,
        SettingsActions{
            .OnBack = gallery.Opens("menu"),
            .OnEdit = LogOnly("Edit profile"),
            .OnSignOut = LogOnly("Sign out"),
            .OnGetCode = LogOnly("Get 6-digit code"),
            .OnVideoQualityChanged =
                [](bool high) { Log::Info(Logs::Plain, "Video quality: {}", high ? "High" : "Normal"); },
            .OnDeleteAllDownloads = LogOnly("Delete all downloads"),
            .OnGazeChanged = [](bool on) { Log::Info(Logs::Plain, "Gaze: {}", on ? "ON" : "OFF"); },
            .OnTutorialClicked = LogsText("Tutorial clicked: "),
        });
    panel.SetData(gallery.Samples.Settings());
    Greet(gallery);
    return panel;
}

// Calls SetData again with a hand-written list of cards, in place of the sample settings that
// ShowSettings has just filled in.
void ShowOtherSettings(Context gallery)
{
    ShowSettings(gallery).SetData(
        {"Version 3.8.1",
         {LanguageCardData{"English"}, PassthroughCardData{true}, GazeCardData{true},
          UnavailableScenariosCardData{L::Settings_Message_UnavailableScenarios("2", "840 MB"), true},
          VoiceModelsCardData{}, VersionCardData{"3.8.1", "1028 (8)"}}});
}

/// A banner lives as long as the screen that it is shown on.
template <class Banner, class... Args>
Banner& AddBanner(const ScreenPanel& panel, Args... args)
{
    // The root's UserData shares ownership of the banner, which keeps the returned reference valid
    // after this function ends. There is one such slot for each root, so a second banner on the
    // same panel would take the place of the first as its owner.
    const auto banner = std::make_shared<Banner>(args...);
    panel.Root()->UserData = banner;
    panel.Root()->Add(banner->Root());
    return *banner;
}

// The top bar tells the two cases apart: with one, the bar itself goes offline and the class
// banner is added; without one, the offline banner is used. The next Clear sets the bar online
// again.
void ShowOffline(Context gallery)
{
    WelcomePanel& panel = ShowWelcome(gallery);
    panel.SetNetworkButtonsEnabled(false);
    panel.ShowOfflineNotification();
    if (VRTopBar* topBar = gallery.Stage.TopBar()) {
        topBar->SetOffline();
        auto& banner = AddBanner<VRClassInformBanner>(panel);
        banner.Root()->Style().SetMarginTop(24);
        banner.SetVisible(true);
    } else {
        AddBanner<OfflineBanner>(panel, 0.0f).SetOffline();
    }
}

} // namespace

// The first text of each entry is a key that is also used elsewhere, as in
// `gallery.Opens("fill-code")`. Rename both together, because a button with an unknown name does
// nothing. Functions that return a panel fit here too, since Preview::Show discards the result.
std::vector<Preview> PanelPreviews()
{
    return {
        {"welcome", "1. Welcome", ShowWelcome},
        {"fill-code", "2. Fill Code", ShowFillCode},
        {"fill-email", "3. Fill Email", ShowFillEmail},
        {"email-sent", "4. Email Sent", ShowEmailSent},
        {"demo", "5. Demo", ShowDemo},
        {"accept-terms", "6. Accept Terms", ShowAcceptTerms},
        {"shared-device-waiting", "7. Shared Device Waiting", ShowSharedDeviceWaiting},
        {"shared-device-success", "8. Shared Device Success", ShowSharedDeviceSuccess},
        {"home", "9. Home Screen", ShowHome},
        {"course-details", "10. Course Details", ShowCourseDetails},
        {"scenario-details", "11. Scenario Details", ShowScenarioDetails},
        {"settings", "12. Settings", ShowSettings},
    };
}

// Small variants are written in place: they call the function of the base screen and change one
// thing on the panel it returns.
std::vector<Preview> MorePanelPreviews()
{
    return {
        {"shared-device-group", "Shared Device Group", ShowGroup},
        {"group-offline", "Shared Device Group: offline", [](Context gallery) { ShowGroup(gallery).SetOffline(true); }},
        {"edit-profile", "Edit Profile", ShowEditProfile},
        {"offline", "Welcome: offline, with banners", ShowOffline},
        {"wrong-code", "Fill Code: wrong code",
         [](Context gallery) { ShowFillCode(gallery).ShowNotification(L::FillCode_Notification_WrongCode()); }},
        {"not-the-platform", "Fill Code: the network stopped the sign-in",
         [](Context gallery) { ShowFillCode(gallery).ShowNotification(L::FillCode_Notification_NotThePlatform()); }},
        {"home-loading", "Home: loading", [](Context gallery) { ShowHome(gallery).ShowSkeletons(); }},
        {"home-courses", "Home: courses", ShowHomeCourses},
        {"home-badges", "Home: badges", ShowHomeBadges},
        {"course-about", "Course: about", ShowCourseAbout},
        {"course-no-room", "Course: no room", ShowCourseWithoutRoom},
        {"scenario-queued", "Scenario: queued", ShowQueuedScenario},
        {"roleplay", "Scenario: role-play", ShowRoleplay},
        {"other-settings", "Settings: other cards", ShowOtherSettings},
    };
}

} // namespace ViviruZI::DevTools
