/*
 * Drives the sign-in, profile, shared-device and settings panels through taps, typing and clock
 * steps, and checks what the user then sees or what the panel reports. A test makes a ViewFixture,
 * shows one panel in it and passes callbacks made by Record, which leave their label and arguments
 * in view.Calls, so one ElementsAre covers count, order and values together. Show returns an
 * owning pointer, which a test holds to its end even when it never uses it again, because dropping
 * it destroys the panel. Ui.Advance moves the time; Ui.Frame is run where new content has to be in
 * place before it is read or tapped.
 */
#include "Engine/Device/Device.h"
#include "UI/Screens/Settings/EditProfilePanel.h"
#include "UI/Screens/Settings/SettingsPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceGroupPanel.h"
#include "UI/Screens/SharedDevice/SharedDeviceWaitingPanel.h"
#include "UI/Screens/SignIn/AcceptTermsPanel.h"
#include "UI/Screens/SignIn/DemoPanel.h"
#include "UI/Screens/SignIn/FillCodePanel.h"
#include "UI/Screens/SignIn/WelcomePanel.h"
#include "UI/Support/ViewFixture.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

// The two empty actions are callbacks these tests do not observe. Sign-in and digit entry are
// recorded, so view.Calls shows how the two interleave.
std::unique_ptr<FillCodePanel> ShowCodeEntry(ViewFixture& view)
{
    return view.Show<FillCodePanel>(ScreenLayout::FillCode, view.Record("sign in"), Action(), Action(),
                                    view.Record("digit"));
}

TEST(CodeEntry, KeepsEveryDigitOfAPastedCodeAndSignsInOnlyOnline)
{
    ViewFixture view;
    const auto panel = ShowCodeEntry(view);
    view.Ui.Tap("#code-field");
    // A letter leaves no trace: the one "digit" expected below comes from the paste, not from
    // this.
    view.Ui.Type("x");
    // The hyphen is dropped and the six digits fill boxes 0 to 5, so digit-5 holds "6" and no box
    // is left active. The whole paste is reported as one "digit", not six.
    view.Ui.Type("123-456");
    EXPECT_EQ(view.Get("#digit-5").As<TextField>()->Value(), "6");
    EXPECT_FALSE(view.Shows(".code-field__digit--active"));

    // A tap made while offline is neither reported nor kept for later. With the network back, the
    // code typed before is still there and the second tap sends it.
    panel->SetNetworkEnabled(false);
    view.Ui.Tap("#signin-button");
    panel->SetNetworkEnabled(true);
    view.Ui.Tap("#signin-button");
    EXPECT_THAT(view.Calls, ElementsAre("digit", "sign in 123456"));

    // An empty code disables the button by itself, since the network is enabled again at this
    // point. Entry restarts at the first box.
    panel->ClearCode();
    EXPECT_EQ(view.Get(".code-field__digit--active")->Name(), "digit-0");
    EXPECT_FALSE(view.Get("#signin-button")->IsEnabled());
}

TEST(CodeEntry, AHeadsetTypesOnTheNumpad)
{
    ViewFixture view(FormFactor::VR);
    const auto panel = ShowCodeEntry(view);
    // "back" on an empty code does nothing; 1 and 2 give "12", "back" leaves "1", and 0, 3, 4, 5,
    // 6 complete "103456". The 7 finds the code full and is ignored. That makes seven accepted
    // digits (1, 2, 0, 3, 4, 5, 6), which matches the number of calls: neither "back" nor the
    // surplus 7 is reported.
    for (const std::string key : {"back", "1", "2", "back", "0", "3", "4", "5", "6", "7"})
        view.Ui.Tap("#key-" + key);
    EXPECT_EQ(panel->GetCode(), "103456");
    EXPECT_EQ(view.Calls.size(), 7u);
    EXPECT_FALSE(view.Shows("#nocode-button"));
}

TEST(CodeEntry, ANewNotificationRestartsTheTime)
{
    ViewFixture view;
    const auto panel = ShowCodeEntry(view);
    // "a" appears at 0 s and "b" at 2 s, so the loop ends at 4 s. Had "b" inherited the time of
    // "a", it would have gone at 3 s.
    for (const char* message : {"a", "b"}) {
        panel->ShowNotification(message);
        view.Ui.Advance(2s);
    }
    EXPECT_THAT(view.Texts("#notification-label"), ElementsAre("b"));
    // This reaches 5.1 s, just past the three seconds that "b" has from its own start at 2 s.
    view.Ui.Advance(1100ms);
    EXPECT_FALSE(view.Shows("#notification"));
}

// 3 s at the least; a notice of twenty words is read in seven.
TEST(CodeEntry, ANotificationStaysUpUntilItCanHaveBeenRead)
{
    ViewFixture view;
    const auto panel = ShowCodeEntry(view);
    // The line break has to part words as a space does: if "ten" and "eleven" ran together, the
    // count would be nineteen and the time shorter. The checks at 6.9 s and 7.1 s close in on the
    // seven seconds from both sides.
    panel->ShowNotification("one two three four five six seven eight nine ten\n"
                            "eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty");
    view.Ui.Advance(6900ms);
    EXPECT_TRUE(view.Shows("#notification"));
    view.Ui.Advance(200ms);
    EXPECT_FALSE(view.Shows("#notification"));
}

// The panel is destroyed while its own button is still handling the tap, so nothing that runs
// after the callback may touch the panel. The empty root at the end shows that its elements went
// with it.
TEST(SignIn, ACallbackMayDestroyItsPanel)
{
    ViewFixture view;
    std::unique_ptr<WelcomePanel> panel;
    // The variable is declared before this line and captured by reference, because the lambda must
    // reset the pointer that receives the result of Show only afterwards.
    panel = view.Show<WelcomePanel>(ScreenLayout::Welcome, [&] { panel.reset(); }, Action(), Action());
    EXPECT_FALSE(view.Shows("#demo-button"));
    view.Ui.Tap("#signin-button");
    EXPECT_EQ(view.Ui.Root()->ChildCount(), 0u);
}

TEST(SignIn, TheDemoButtonStaysDownUntilItIsReleased)
{
    ViewFixture view;
    const auto panel = view.Show<DemoPanel>(ScreenLayout::Demo, view.Record("open"), Action(), Action());
    view.Ui.Tap("#open-demo-button");
    // The first press locks the button, so this one goes unreported. The lock ends with
    // ReleaseOpenDemoButton, not with the callback's return.
    view.Ui.Tap("#open-demo-button");
    EXPECT_THAT(view.Calls, ElementsAre("open"));
    panel->ReleaseOpenDemoButton();
    view.Ui.Tap("#open-demo-button");
    EXPECT_THAT(view.Calls, ElementsAre("open", "open"));
}

TEST(SignIn, OnlyWebLinksOpenInTheBrowser)
{
    // Stands in for the Android activity: it notes the addresses it is asked to open and answers
    // the rest of the interface with empty values.
    struct Browser : Engine::IAndroidActivity {
        std::optional<int> LaunchIntentExtra(const std::string&) const override { return {}; }
        Engine::AndroidBuild Build() const override { return {}; }
        void OpenUrl(const std::string& url) override { Opened.push_back(url); }
        void OpenApplicationSettings() override {}
        void SetStatusBar(Engine::StatusBarStyle) override {}

        std::vector<std::string> Opened;
    };

    ViewFixture view;
    // The test keeps its own pointer to the stub so that it can read Opened after the taps.
    const auto browser = std::make_shared<Browser>();
    Engine::Device::Current().Android().Activity = browser;
    const auto panel = view.Show<AcceptTermsPanel>(ScreenLayout::AcceptTerms, Action());
    const auto description = view.Get("#description-label").As<Label>();
    for (const std::string address : {"file:///etc/passwd", "https://example.com/terms"}) {
        description->SetText("<link=" + address + ">Terms</link>");
        // The frame brings the new text into place, so that the tap meets this link and not the
        // former one.
        view.Ui.Frame();
        view.Ui.Tap(description);
    }
    EXPECT_THAT(browser->Opened, ElementsAre("https://example.com/terms"));
}

TEST(Profile, ConfirmsOnlyARealChangeAndTrimsIt)
{
    ViewFixture view;
    const auto panel = view.Show<EditProfilePanel>(ScreenLayout::EditProfile, Action(), view.Record("save"));
    panel->SetData("Ana", "Berg");
    // Trimmed, this is "Ana" again, so the first confirm has nothing to save. The spaces stay in
    // the field, and the later "save Ana berg" shows that they are removed on saving too.
    view.Get("#first-name-input").As<TextField>()->SetValue(" Ana ");
    view.Ui.Tap("#confirm-button");
    // A difference in case alone counts as a change: "berg" replaces "Berg".
    view.Get("#last-name-input").As<TextField>()->SetValue("berg");
    view.Ui.Tap("#confirm-button");
    // While loading, a third confirm is ignored, although the fields still differ from the data
    // that was set.
    panel->SetLoading(true);
    view.Ui.Tap("#confirm-button");
    EXPECT_THAT(view.Calls, ElementsAre("save Ana berg"));
}

TEST(SharedDevice, MembersCanBeChosenOnlyWhileNeitherLoadingNorOffline)
{
    ViewFixture view(FormFactor::Tablet);
    const auto panel =
        view.Show<SharedDeviceGroupPanel>(ScreenLayout::SharedDeviceGroup, view.Record("user"), Action(), Action());
    // Member 7 has an empty name, so the cell falls back on the address; member 8 has a name and
    // shows that.
    panel->SetData({"Dock", {{"7", "", "ana@example.com"}, {"8", "Bram"}}});
    EXPECT_THAT(view.Texts(".group-user-cell .group-user-btn__name"), ElementsAre("ana@example.com", "Bram"));

    // The two conditions are separate. Lifting one must not enable the buttons while the other
    // holds, so each is switched off once with the other still on.
    panel->SetLoading(true);
    panel->SetOffline(false);
    EXPECT_FALSE(view.Get(".group-user-btn")->IsEnabled());
    panel->SetOffline(true);
    panel->SetLoading(false);
    EXPECT_FALSE(view.Get(".group-user-btn")->IsEnabled());
    panel->SetOffline(false);
    view.Ui.Frame();
    view.Ui.Tap(".group-user-btn");
    EXPECT_THAT(view.Calls, ElementsAre("user 7"));
}

TEST(SharedDevice, TheWaitingDotsRiseInTurn)
{
    ViewFixture view;
    const auto panel = view.Show<SharedDeviceWaitingPanel>(ScreenLayout::SharedDeviceWaiting, Action());
    std::vector<std::string> raised;
    view.Ui.Advance(180ms);
    // The dots are sampled at 180, 380, 580, 780 and 980 ms. The fourth sample finds none raised,
    // noted as an empty string, and the fifth finds the first dot again: a cycle has four steps,
    // one of them at rest.
    for (int step = 0; step < 5; ++step, view.Ui.Advance(200ms)) {
        const Ref<> dot = view.Ui.Root()->Find(".waiting-dot--up");
        raised.push_back(dot ? dot->Name() : "");
    }
    EXPECT_THAT(raised, ElementsAre("dot-0", "dot-1", "dot-2", "", "dot-0"));
}

TEST(Settings, EachCardReportsItsOwnAction)
{
    ViewFixture view;
    const auto panel = view.Show<SettingsPanel>(ScreenLayout::Settings,
                                                SettingsActions{.OnEdit = view.Record("edit"),
                                                                .OnGetCode = view.Record("code"),
                                                                .OnDeleteAllDownloads = view.Record("all"),
                                                                .OnDeleteUnavailable = view.Record("unavailable"),
                                                                .OnDeleteVoiceModels = view.Record("voice"),
                                                                .OnGazeChanged = view.Record("controller"),
                                                                .OnPassthroughChanged = view.Record("passthrough"),
                                                                .OnChangeLanguage = view.Record("language")});
    // Pairs a card with the call its button must make. The two switches report the value they
    // change to, so a card that starts at false expects "true" and the reverse. The storage card's
    // last flag has to be true, because without it the delete button is hidden.
    const std::pair<SettingsCardData, std::string> cards[] = {{UserCardData{}, "edit"},
                                                              {AnotherDeviceCardData{}, "code"},
                                                              {StorageCardData{"", true, true}, "all"},
                                                              {UnavailableScenariosCardData{"", true}, "unavailable"},
                                                              {VoiceModelsCardData{}, "voice"},
                                                              {GazeCardData{false}, "controller true"},
                                                              {PassthroughCardData{true}, "passthrough false"},
                                                              {LanguageCardData{}, "language"}};
    for (const auto& [card, call] : cards) {
        // One card is shown at a time, so the first button found belongs to the card under test.
        panel->SetData({.Cards = {card}});
        view.Ui.Frame();
        view.Ui.Tap(".settings-card Button");
        // The exchange empties Calls, so a report from one card cannot count for the next.
        EXPECT_THAT(std::exchange(view.Calls, {}), ElementsAre(call));
    }
}

TEST(Settings, APillsWordsReadOnItsColour)
{
    ViewFixture view;
    const auto panel = view.Show<SettingsPanel>(ScreenLayout::Settings, SettingsActions{});
    panel->SetData({.Cards = {UserCardData{}, AnotherDeviceCardData{}}});
    view.Ui.Frame();
    for (const char* pill : {"#edit-button", "#get-code-button"}) {
        const auto button = view.Get(pill);
        const auto words = button->Get(".settings-card__pill-label")->Resolved().Color;
        // 4.5 to 1 is the least contrast that WCAG level AA accepts for normal text. The colours
        // compared are the resolved ones, after styling.
        EXPECT_GE(Engine::ContrastRatio(words, button->Resolved().BackgroundColor), 4.5f) << pill;
    }
}

TEST(Settings, KeepsItsPositionAndReportsOnlyTheUsersChanges)
{
    ViewFixture view;
    const auto panel =
        view.Show<SettingsPanel>(ScreenLayout::Settings, SettingsActions{.OnVideoQualityChanged = view.Record("high")});
    // Nine cards make the page long enough to scroll by 100. The fourth becomes the video quality
    // card, which carries the switch used below.
    SettingsPanelData data{"1", std::vector<SettingsCardData>(9, StorageCardData{"Nothing to delete", true, false})};
    data.Cards[3] = VideoQualityCardData{false};
    panel->SetData(data);
    view.Ui.Frame();
    const auto scroll = view.Get("#settings-scroll").As<ScrollView>();
    scroll->SetOffset(100);
    view.Ui.Frame();
    // Setting the data again must not send the user back to the top.
    panel->SetData(data);
    view.Ui.Frame();
    EXPECT_EQ(scroll->Offset(), 100);
    EXPECT_FALSE(view.Shows("#delete-all-button"));

    view.Ui.Tap(".toggle-switch__track");
    // Setting the value from code puts the switch back without a report. The next tap therefore
    // turns it on again, and "high true" comes twice with no "high false" between.
    panel->SetVideoQuality(false);
    view.Ui.Tap(".toggle-switch__track");
    EXPECT_THAT(std::exchange(view.Calls, {}), ElementsAre("high true", "high true"));

    // Each caption chooses its own side, and the side already chosen stays as it is.
    const auto captions = view.Get(".toggle-switch")->FindAll(".toggle-switch__label");
    // The switch is on here. The last caption is the on side, so its tap changes nothing; the
    // first caption turns it off and is reported; tapping that again is silent.
    for (const auto& caption : {captions.back(), captions.front(), captions.front()})
        view.Ui.Tap(caption);
    EXPECT_THAT(view.Calls, ElementsAre("high false"));
}

TEST(Settings, AHeadsetBalancesTwoColumnsAndPagesToTheirEnd)
{
    ViewFixture view(FormFactor::VR);
    const auto panel = view.Show<SettingsPanel>(ScreenLayout::Settings, SettingsActions{});
    // Thirty line breaks make this card taller than the other three together. Cards go to the
    // shorter column, so it stays alone in the first and the rest gather in the second.
    const SharedDeviceData tall{std::string(30, '\n') + "."};
    panel->SetData({"1", {tall, LanguageCardData{}, GazeCardData{}, VersionCardData{}}});
    view.Ui.Frame();
    const Ref<> masonry = view.Get(".settings-masonry");
    EXPECT_EQ(masonry->ChildAt(0)->ChildCount(), 1u);
    EXPECT_EQ(masonry->ChildAt(1)->ChildCount(), 3u);

    // Four presses, with time for each scroll to finish, are enough to reach the end, where the
    // button disables itself.
    for (int page = 0; page < 4; ++page) {
        view.Ui.Tap("#page-down");
        view.Ui.Advance(300ms);
    }
    EXPECT_FALSE(view.Get("#page-down")->IsEnabled());
}

} // namespace
} // namespace ViviruZI::UI
