/*
 * Checks the course and scenario details panels from the outside. The Course and Scenario fixtures
 * build a panel from its layout and have its actions write their names into Calls. A test then
 * sets state through the panel's methods, lets frames or time pass for layout and transitions, and
 * reads or taps elements by selector.
 */
#include "Engine/Graphics/Gl/Texture.h"
#include "UI/Screens/Course/CourseDetailsPanel.h"
#include "UI/Screens/Scenario/ScenarioDetailsPanel.h"
#include "UI/Support/ViewFixture.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI {
namespace {

using namespace Testing;
using testing::ElementsAre;

// The base comes first because Show and Record are used to build Panel. Panel is destroyed before
// the base for the same reason of order, while the interface it was shown in still exists.
struct Course : ViewFixture {
    explicit Course(FormFactor form = FormFactor::Phone)
        : ViewFixture(form),
          Panel(Show<CourseDetailsPanel>(ScreenLayout::CourseDetails,
                                         CourseDetailsPanel::Actions{.OnCourseDownload = Record("download"),
                                                                     .OnCourseCancelDownload = Record("cancel")}))
    {
    }

    std::unique_ptr<CourseDetailsPanel> Panel;
};

TEST(CourseDetails, TheDownloadCardFadesAwayUnlessAnotherReplacesIt)
{
    Course course;
    course.Panel->SetCourseData({.CourseDownloadCard = {{"Fits", "Download"}}});
    course.Ui.Frame();
    course.Ui.Tap("#dl-card-btn");

    // Removing the card only starts its fade. The new card arrives 100 ms into it and must stop
    // it: otherwise the card would be gone a second later and the second tap would record no
    // "cancel".
    course.Panel->UpdateCourseDownloadCard(std::nullopt);
    course.Ui.Advance(100ms);
    EXPECT_TRUE(course.Get("#dl-card")->HasClass("course-details__dl-card--hiding"));
    // The third field makes the same button report a cancel instead of a download.
    course.Panel->UpdateCourseDownloadCard({{"Busy", "Cancel", true}});
    course.Ui.Advance(1s);
    course.Ui.Tap("#dl-card-btn");
    EXPECT_THAT(course.Calls, ElementsAre("download", "cancel"));

    // Data without a card removes it by the same fade, which is still running after 300 ms and
    // over after 400 ms.
    course.Panel->SetCourseData({});
    course.Ui.Advance(300ms);
    EXPECT_TRUE(course.Shows("#dl-card"));
    course.Ui.Advance(100ms);
    EXPECT_FALSE(course.Shows("#dl-card"));
}

TEST(CourseDetails, OnlyATitleThatIsTooLongForOneLineGetsTwo)
{
    Course course;
    // Counts lines by dividing the height of the wrapped title by the height of one "A" in the
    // same style. The count thus holds even if a long title gets another font size, and rounding
    // takes up fractions of a pixel.
    const auto linesOf = [&](const char* title) {
        course.Panel->SetCourseData({.Title = title});
        course.Ui.Frame();
        const auto label = course.Get("#title-label").As<Label>();
        const float height = label->MeasureText(title, label->Width()).y;
        EXPECT_LE(height, label->Height());
        return std::round(height / label->MeasureText("A").y);
    };

    EXPECT_EQ(linesOf("Recognising, reporting and preventing hazards on the loading dock"), 2);
    // The short title follows the long one on the same panel, so the class for long titles must be
    // taken off again.
    EXPECT_EQ(linesOf("Fire safety"), 1);
    EXPECT_FALSE(course.Shows(".course-details__title--long"));
}

TEST(CourseDetails, TheDescriptionRowHoldsAllOfItsText)
{
    // 150 times 22 characters make 3300, enough to wrap into many lines at the width of each form.
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "Some words that wrap. ";

    for (const FormFactor form : {FormFactor::Phone, FormFactor::Tablet, FormFactor::VR}) {
        ViewFixture view(form);
        // The data and the tab are set before the root is shown, so the row gets its height only
        // once the width of the form is known.
        CourseDetailsPanel panel(*Theme::LoadLayout(ScreenLayout::CourseDetails), {});
        panel.SetCourseData({.AboutDescription = text});
        panel.SetActiveTab(CourseDetailsTab::About, false);
        view.Ui.Show(panel.Root());

        const auto label = view.Get("#desc-label").As<Label>();
        // A row measured too low would cut the description, one too high would leave a gap. The
        // list's total must agree with its content as well, or scrolling would end in the wrong
        // place.
        EXPECT_NEAR(label->Height(), label->MeasureText(label->Text(), label->Width()).y, 1);
        EXPECT_EQ(panel.List().Root()->Content()->Height(), panel.List().TotalHeight());
    }
}

TEST(CourseDetails, LoadsEachPictureOnce)
{
    Course course;
    // The loader is in place before the data that needs it. It answers with a finished task, so no
    // waiting is needed, and it notes each key it is asked for.
    course.Panel->ImageLoader = [&](const std::string& key, const CancellationToken&) {
        course.Calls.push_back(key);
        return FromResult(Engine::Texture::White());
    };
    course.Panel->SetCourseData({.Scenarios = ScenarioCards(2)});
    course.Ui.Frame();
    // Leaving the tab and coming back shows the cards again; a second load would add its keys to
    // the two expected ones.
    course.Ui.Tap("#tab-about");
    course.Ui.Tap("#tab-scenarios");
    EXPECT_THAT(course.Calls, ElementsAre("picture-0", "picture-1"));
    EXPECT_EQ(course.Get("#card-bg")->Resolved().BackgroundImage.Picture, Engine::Texture::White());
}

TEST(CourseDetails, TheHeadsetButtonStartsCancelsAndHides)
{
    Course course(FormFactor::VR);
    // A card that is only a notification gives its text to the storage notice and leaves the
    // download button usable.
    course.Panel->SetCourseData({.CourseDownloadCard = {{.Description = "No room", .IsNotification = true}}});
    // One button serves both actions: it reports a download while none is running and a cancel
    // while one is.
    for (const bool isDownloading : {false, true}) {
        course.Panel->SetVRDownloadState(isDownloading, "1 GB", false, false);
        course.Ui.Frame();
        course.Ui.Tap("#vr-cd-download-btn");
    }
    EXPECT_THAT(course.Calls, ElementsAre("download", "cancel"));

    // With the third argument true the button goes, but the notice stays.
    course.Panel->SetVRDownloadState(false, "1 GB", true, false);
    EXPECT_FALSE(course.Shows("#vr-cd-download-btn"));
    EXPECT_EQ(course.Text("#vr-cd-storage-notice-label"), "No room");
}

struct Scenario : ViewFixture {
    explicit Scenario(FormFactor form = FormFactor::Phone)
        : ViewFixture(form),
          Panel(Show<ScenarioDetailsPanel>(
              ScreenLayout::ScenarioDetails,
              ScenarioDetailsPanel::Actions{.OnClose = Record("close"), .OnVoiceToggle = Record("voice")}))
    {
        Panel->SetData({.Title = "Title", .DownloadSize = "2 GB", .ShowDeleteDownload = true});
        // Lets the panel settle, so that a test does not measure what is left of its first
        // transitions.
        Ui.Advance(400ms);
    }

    bool IsButtonEnabled() const { return Get("#download-btn")->IsEnabled(); }

    std::unique_ptr<ScenarioDetailsPanel> Panel;
};

TEST(ScenarioDetails, DressesTheButtonAndItsNeighboursForEachState)
{
    using enum DownloadState;
    // Each text is the button's label, a colon and the parts that are visible. Deleting was
    // allowed in the fixture's data, yet it is offered only for Downloaded and UpdateAvailable.
    const std::pair<DownloadState, const char*> cases[] = {
        {NotDownloaded, "Download scenario: download-size"},
        {Queued, "Download scenario: download-track queued-stripes cancel-label"},
        {Downloading, "Download scenario: download-track cancel-label"},
        {Downloaded, "Start scenario: delete-btn works-offline"},
        {UpdateAvailable, "Update scenario: delete-btn works-offline"},
        {MigrationAvailable, "Update scenario: works-offline"},
        {Migrating, "Update scenario: download-track"},
    };

    Scenario scenario;
    // With the network off, an enabled button means that the state can be acted on offline, which
    // the loop writes as "works-offline".
    scenario.Panel->SetNetworkEnabled(false);
    // All states pass through one panel, so each must also hide what the one before it showed:
    // delete-btn, for example, has to go when UpdateAvailable turns to MigrationAvailable.
    for (const auto& [state, expected] : cases) {
        scenario.Panel->SetDownloadState(state);
        std::string look = scenario.Text("#download-label") + ":";
        for (const std::string part :
             {"download-size", "download-track", "queued-stripes", "cancel-label", "delete-btn"})
            look += scenario.Shows("#" + part) ? " " + part : "";
        EXPECT_EQ(look + (scenario.IsButtonEnabled() ? " works-offline" : ""), expected);
    }
}

TEST(ScenarioDetails, FullProgressTurnsToStartUnlessTheDownloadFailsMeanwhile)
{
    for (const bool fails : {false, true}) {
        Scenario scenario;
        scenario.Panel->SetDownloadState(DownloadState::Downloading);
        // Full progress turns the label to "Start scenario" after a delay, not at once. A failure
        // 100 ms later must call that off, while hearing Downloading again must not.
        scenario.Panel->SetDownloadProgress(1);
        scenario.Ui.Advance(100ms);
        scenario.Panel->SetDownloadState(fails ? DownloadState::NotDownloaded : DownloadState::Downloading);
        scenario.Ui.Advance(300ms);
        EXPECT_EQ(scenario.Text("#download-label"), fails ? "Download scenario" : "Start scenario");
    }
}

TEST(ScenarioDetails, TheFillGlidesForwardsAndJumpsBack)
{
    Scenario scenario;
    // Gives the filled share of the button's width, so the results compare directly with the
    // progress.
    const auto fillAfter = [&](float progress, Duration time) {
        scenario.Panel->SetDownloadProgress(progress);
        scenario.Ui.Advance(time);
        return scenario.Get("#download-fill")->Width() / scenario.Get("#download-btn")->Width();
    };

    // Before a download runs, progress does not move the fill.
    EXPECT_EQ(fillAfter(0.5f, 1s), 0);
    scenario.Panel->SetDownloadState(DownloadState::Downloading);
    EXPECT_NEAR(fillAfter(0.8f, 1s), 0.8f, 0.01f);
    // From 0.8 back to 0.2 takes a single frame, while the way forward to 0.9 must still be below
    // 0.6 after two.
    EXPECT_NEAR(fillAfter(0.2f, 16ms), 0.2f, 0.01f);
    EXPECT_LT(fillAfter(0.9f, 32ms), 0.6f);
}

TEST(ScenarioDetails, ADisabledButtonStaysSoThroughConnectivityAndStateChanges)
{
    Scenario scenario;
    // The caller's own switch outranks the rest: network, state and lock are each set to a value
    // that would allow a press, and none may enable the button.
    scenario.Panel->SetDownloadButtonEnabled(false);
    scenario.Panel->SetNetworkEnabled(true);
    scenario.Panel->SetDownloadState(DownloadState::NotDownloaded);
    scenario.Panel->SetInteractionLocked(false);
    EXPECT_FALSE(scenario.IsButtonEnabled());
    scenario.Panel->SetDownloadButtonEnabled(true);
    EXPECT_TRUE(scenario.IsButtonEnabled());
}

TEST(ScenarioDetails, AnUnavailableButtonStillReadsWithItsSize)
{
    Scenario scenario;
    scenario.Panel->SetDownloadSize("450 KB");
    scenario.Panel->SetDownloadState(DownloadState::NotDownloaded);
    for (const bool online : {true, false}) {
        scenario.Panel->SetNetworkEnabled(online);
        // The two switches are opposites, so the button is unavailable in both rounds: once
        // because it is disabled, once because the network is off.
        scenario.Panel->SetDownloadButtonEnabled(!online);
        scenario.Ui.Advance(400ms);
        const auto& button = scenario.Get("#download-btn")->Resolved();
        // The contrast below takes only the alpha of the text into account, so a button that is
        // itself see-through would spoil it.
        EXPECT_EQ(button.Opacity, 1);
        for (const char* words : {"#download-label", "#download-size"}) {
            const auto text = scenario.Get(words)->Resolved().Color;
            // Text with an alpha is seen mixed with what lies behind it. At 0.6 the eye gets 60%
            // text colour and 40% button colour, and that mix is what has to stand out.
            const auto seen = Engine::Lerp(button.BackgroundColor, text.WithAlpha(1), text.A);
            EXPECT_GE(Engine::ContrastRatio(seen, button.BackgroundColor), 4.5f) << words << " online " << online;
        }
    }
}

TEST(ScenarioDetails, OnlyAStartThatTakesAPressWearsTheBrandColour)
{
    Scenario scenario;
    scenario.Panel->SetNetworkEnabled(true);
    scenario.Panel->SetDownloadState(DownloadState::Downloaded);
    // Waits before reading, because a colour taken during the transition would match neither end.
    const auto background = [&] {
        scenario.Ui.Advance(400ms);
        return scenario.Get("#download-btn")->Resolved().BackgroundColor;
    };
    EXPECT_EQ(background(), BrandColors::Primary);

    scenario.Panel->SetDownloadButtonEnabled(false);
    const auto closed = background();
    EXPECT_NE(closed, BrandColors::Primary);
    const auto text = scenario.Get("#download-label")->Resolved().Color;
    EXPECT_GE(Engine::ContrastRatio(Engine::Lerp(closed, text.WithAlpha(1), text.A), closed), 4.5f);
    // A change of connectivity or of state keeps the look of a button that takes no press.
    scenario.Panel->SetNetworkEnabled(true);
    scenario.Panel->SetDownloadState(DownloadState::Downloaded);
    EXPECT_EQ(background(), closed);

    scenario.Panel->SetDownloadButtonEnabled(true);
    EXPECT_EQ(background(), BrandColors::Primary);
}

TEST(ScenarioDetails, ShowsARoleplayWithItsFactsAndWithoutQuality)
{
    Scenario scenario;
    scenario.Panel->SetData(
        {.Rating = 3, .Tags = {"Test"}, .IsRoleplay = true, .RoleplayDuration = RoleplayStrings::Duration(1)});
    // The roleplay tag is added after the tags given. A rating of 3 leaves two stars empty, and a
    // duration of 1 takes the singular "minute".
    EXPECT_THAT(scenario.Texts(".scenario-details__tag-label"), ElementsAre("Test", "AI roleplay"));
    EXPECT_EQ(scenario.Texts(".scenario-details__star--empty").size(), 2u);
    EXPECT_EQ(scenario.Text("#meta-duration-label"), "Up to 1 minute");
    EXPECT_FALSE(scenario.Shows("#quality-btn"));

    scenario.Panel->SetVoiceControl(true, true);
    scenario.Ui.Frame();
    // The switch starts on, so the tap reports its new value, false.
    scenario.Ui.Tap(".toggle-switch__track");
    EXPECT_THAT(scenario.Calls, ElementsAre("voice false"));
}

TEST(ScenarioDetails, TheLearnMoreLinkGoesToTheNextLineWhole)
{
    Scenario scenario(FormFactor::Tablet);
    const auto label = scenario.Get("#ai-notice-label").As<Label>();
    const auto widthOf = [&](const std::string& text) { return label->MeasureText(text).x; };
    const std::string sentence = "Auch dein Feedback kommt von einer KI.";
    // Room for the sentence and the link's first word, not for the whole link.
    const float width = (widthOf(sentence + " Mehr") + widthOf(sentence + " Mehr erfahren")) / 2;
    // The width lies halfway between the sentence with one word of the link and with both: if
    // those were 300 and 340, it would be 320. Plain wrapping would break inside the link and also
    // give two lines, so the height alone proves nothing and the width of the longest line
    // decides.
    const auto notice =
        label->MeasureText(RichTextHelper::KeepUnderlinedTogether(sentence + " <u>Mehr erfahren</u>"), width);
    EXPECT_NEAR(notice.y, 2 * label->MeasureText("A").y, 1);
    EXPECT_LT(notice.x, widthOf(sentence + " Mehr")) << "the first line ends with the sentence";
    // Without a closing tag there is no link to keep together, and the text comes back unchanged.
    EXPECT_EQ(RichTextHelper::KeepUnderlinedTogether("a <u>b c"), "a <u>b c");
}

TEST(ScenarioDetails, OnlyATabletClosesOnATapBesideTheCard)
{
    for (const auto [form, closes] : {std::pair{FormFactor::Tablet, 1u}, {FormFactor::VR, 0u}}) {
        Scenario scenario(form);
        // A tap on the card itself must not close it. The count covers both taps, so the single
        // call on a tablet comes from the one in the corner.
        scenario.Ui.Tap("#title-label");
        scenario.Ui.TapAt({5, 5});
        EXPECT_EQ(scenario.Calls.size(), closes);

        const Task<> exit = scenario.Panel->DismissAsync();
        // The task must last as long as the fade: unfinished at first, and once it completes the
        // card is fully transparent.
        EXPECT_FALSE(exit.IsCompleted());
        scenario.Ui.Advance(200ms);
        EXPECT_TRUE(exit.IsCompleted());
        EXPECT_EQ(scenario.Get(".scenario-details__content-card")->Resolved().Opacity, 0);
    }
}

} // namespace
} // namespace ViviruZI::UI
