/*
 * Tests the download button and the notice of the scenario details screen against a local server,
 * with the free disk space under the test's control. The fixture publishes scenario 7, starts a
 * platform client, builds the panel and the download behind it, and refreshes once, so a notice
 * can be showing before the first press. A test then changes the disk or the server's answer,
 * presses the button and reads the notice, the button text and the downloaded state. The detected
 * device type is global, so the fixture puts it back at the end.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioDownload.h"

#include "Application/Presentation/Services/UserPreferences.h"
#include "BackgroundDownloader/Downloader.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Data/Services/NullFeedback.h"
#include "Engine/Runtime/Runtime.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"
#include "Platform/Support/ContentFixture.h"
#include "Toolkit/Support/TestPanel.h"
#include "UI/Utils/Theme.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

using Platform::LocalFileSystemAdapter;

// A real file system except for its free space, which is whatever the test sets. It starts at 0,
// so a download does not fit until a test changes the value.
struct SmallDisk : LocalFileSystemAdapter {
    using LocalFileSystemAdapter::LocalFileSystemAdapter;
    std::int64_t GetAvailableFreeSpace(const Path&) const override { return Free; }
    std::int64_t Free = 0;
};

// Fixes the media size at Normal and ignores what is set, so that no stored preference can change
// what is downloaded.
struct NormalQuality : IUserPreferences {
    MediaSize Quality() const override { return MediaSize::Normal; }
    void SetQuality(MediaSize) override {}
    std::optional<std::string> SelectedGroupId() const override { return std::nullopt; }
    void SetSelectedGroupId(const std::optional<std::string>&) override {}
    bool VoiceControlEnabled() const override { return false; }
    void SetVoiceControlEnabled(bool) override {}
};

/// The download part of the details screen of scenario 7, on a phone, with the platform client of the application.
class ScenarioDownloadTest : public Testing::ContentFixture {
protected:
    // The order counts. The scenario is published before the client lists it, and the panel exists
    // before the download that draws on it. The button's action reads Download through this when
    // it is pressed, which is why the panel can be built while that pointer is still null.
    ScenarioDownloadTest()
    {
        Utils::DeviceDetect::Detect(Utils::DeviceDetect::DeviceType::AndroidPhone);
        UI::Theme::Apply(Ui.Root());
        Publish("7");
        Client = std::make_shared<Platform::PlatformClient>(
            Platform::PlatformAdapters{Http, Disk, std::make_shared<BackgroundDownloader::Downloader>(), TokenStorage,
                                       Network, Sealer},
            Platform::PlatformConfig{.ApiUrl = Server.ApiUrl(), .Device = *ThisDevice});
        Await(Client->InitializeAsync());
        const auto listed = Await(Client->Content()->GetScenariosAsync()).Value;

        Panel = std::make_shared<UI::ScenarioDetailsPanel>(
            *UI::Theme::LoadLayout(UI::ScreenLayout::ScenarioDetails),
            UI::ScenarioDetailsPanel::Actions{.OnDownload = [this] { Download->DownloadAsync().Forget(); }});
        Ui.Show(Panel->Root());
        const auto showing =
            std::make_shared<Showing>(PresenterDependencies{.Platform = Client,
                                                            .UserPreferences = std::make_shared<NormalQuality>(),
                                                            .Haptics = std::make_shared<NullHapticService>(),
                                                            .Audio = std::make_shared<NullAudioFeedbackService>()},
                                      Ui.Root());
        // If the list came back empty, at(0) throws here, and the test fails in its setup rather
        // than later on a missing scenario.
        Download = std::make_shared<ScenarioDownload>(std::make_shared<ScenarioOnScreen>(showing, Panel, listed.at(0)));
        Download->Start();
        Download->Refresh();
        Settle();
    }

    // Restores the device type found before the test. If none had been detected yet, it sets Pico
    // instead of passing Undetected on.
    ~ScenarioDownloadTest() override
    {
        using enum Utils::DeviceDetect::DeviceType;
        Utils::DeviceDetect::Detect(_previousDevice == Undetected ? Pico : _previousDevice);
    }

    /// Presses the main button and waits until whatever it started has ended.
    void Press()
    {
        Ui.Tap("#download-btn");
        // Lets the press take effect before the queue is looked at. A download not yet queued
        // would leave the snapshot empty, and the wait below would end at once.
        Settle();
        Loop.RunUntil([this] { return Client->Downloads()->GetQueueSnapshot().empty(); }, PollStep);
        Settle();
        // Draws one more frame so that the texts read afterwards show the final state.
        Ui.Frame();
    }

    // Gives the text only while the notification is displayed. A hidden one may still hold its
    // last message, and that must not count as a notice.
    std::string Notice() const
    {
        return Ui.Root()->Get("#notification")->IsDisplayed()
                   ? Ui.Root()->Get<UI::Label>("#notification-label")->PlainText()
                   : "";
    }

    std::string Button() const { return Ui.Root()->Get<UI::Label>("#download-label")->PlainText(); }

    // Initialised before the constructor's body detects the phone, so it holds the earlier type.
    // Moving this into the body after Detect would save the phone instead.
    const Utils::DeviceDetect::DeviceType _previousDevice = Utils::DeviceDetect::Type();
    const ScenarioKey Key{"7", false};
    // Declared before the panel host, and so destroyed after it. The pointers below start out
    // null, apart from Disk, and are filled by the constructor.
    Engine::Runtime Runtime{Loop.Loop(),
                            {.Device = Engine::DeviceType::AndroidPhone,
                             .Headless = true,
                             .DrawOnlyForCapture = true,
                             .DataRoot = Temp / "device",
                             .InternalRoot = Temp / "internal"}};
    Testing::TestPanel Ui{Loop, {432, 936}};
    std::shared_ptr<SmallDisk> Disk = std::make_shared<SmallDisk>(DataRoot);
    std::shared_ptr<Platform::PlatformClient> Client;
    std::shared_ptr<UI::ScenarioDetailsPanel> Panel;
    std::shared_ptr<ScenarioDownload> Download;
};

TEST_F(ScenarioDownloadTest, APressAfterSpaceWasFreedStartsTheDownload)
{
    const std::string notEnough = "Not enough storage to download this scenario. Free up space and try again.";
    // Already showing before any press, because the fixture refreshed the download with no free
    // space.
    EXPECT_EQ(Notice(), notEnough);
    Press();
    EXPECT_EQ(Notice(), notEnough);
    EXPECT_FALSE(Client->Downloads()->IsDownloaded(Key));

    // Nothing refreshes the screen after this change, so the press itself has to ask for the free
    // space again and clear the old notice.
    Disk->Free = 100'000'000'000;
    Press();
    EXPECT_TRUE(Client->Downloads()->IsDownloaded(Key));
    EXPECT_EQ(Notice(), "");
}

TEST_F(ScenarioDownloadTest, AnAnswerForAnotherDraftFailsWithAMessage)
{
    // With a negative value the press gets past the space check, so the failure below comes from
    // the answer and not from the storage.
    Disk->Free = -1;
    // Answers the request with a well-formed scenario, but the wrong one: 8-v1 of draft 8 where
    // 7-v1 of draft 7 was asked for.
    Fail("ScenarioById",
         R"("type": "body", "body": {"data": {"scenarios": [{"id": "8-v1", "draftId": "8", "name": "Other"}]}})");
    Press();

    EXPECT_EQ(Notice(), "Something went wrong while downloading. Please try again.");
    EXPECT_EQ(Button(), "Download scenario");
    EXPECT_TRUE(Logs.Contains("Asked for scenario 7-v1 of 7, the platform answered with 8-v1 of 8"));
    // The foreign scenario must not be filed under its own key either.
    EXPECT_FALSE(Client->Downloads()->IsDownloaded({"8", false}));
}

} // namespace
} // namespace ViviruZI::Application
