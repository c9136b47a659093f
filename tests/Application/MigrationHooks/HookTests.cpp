/*
 * Starts the main scene offline over files left in a temporary folder, then brings the network
 * back and checks that the migration prompts appear and go. The fixture owns the local server, the
 * folder and the engine. The device type, storage root and offline switch are global state, so the
 * destructor resets them for the next test.
 */
#include "Application/MainScene.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Preferences.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"
#include "Utils/AppStorage.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

using namespace Testing;
using Engine::DeviceType;

/// The whole application, started without a network on a device that an older version was signed in on.
struct MigrationHooksTest : testing::Test {
    LocalPlatform server;
    TempDirectory folder;
    LogCapture logs;
    Preferences preferences;
    // Read while the fixture is built, before StartOffline overrides the detected type.
    const DeviceType previousType = Utils::DeviceDetect::Type();
    std::optional<TestRuntime> engine;

    ~MigrationHooksTest() override
    {
        // The engine goes first, so the application is torn down before the globals change under
        // it.
        engine.reset();
        NetworkSwitch::SetOffline(false);
        Utils::AppStorage::SetRoot({});
        Utils::DeviceDetect::Detect(previousType);
    }

    // `kind` is the device the runtime is given, `type` the one DeviceDetect reports; they may
    // differ. Files the application should find must be written before this call, and the network
    // is cut before the scene loads.
    void StartOffline(DeviceType kind, DeviceType type)
    {
        Utils::DeviceDetect::Detect(type);
        engine.emplace(Engine::RuntimeOptions{.Device = kind,
                                              .DrawOnlyForCapture = true,
                                              .DataRoot = folder / "data",
                                              .InternalRoot = folder / "internal"});
        NetworkSwitch::SetOffline(true);
        LoadMainScene({.ServerUrl = server.ApiUrl(), .ConfigDirectory = folder / "config"});
    }

    // Looks through every open document. A missing element counts as not shown, so waiting for
    // `!IsShown` also succeeds once a panel has been removed.
    static bool IsShown(std::string_view selector)
    {
        return std::ranges::any_of(Toolkit::Document::All(), [&](const auto& document) {
            const auto element = document->Root()->Find(selector);
            return element && element->IsDisplayed();
        });
    }

    void ExpectTheLightMoveToWaitForTheNetwork(DeviceType kind)
    {
        // The token comes from the same server the application later talks to.
        folder.Write("internal/Context/token.json", server.Post("tokens"));
        folder.Write("internal/highscores.json", R"({"entries": [{"scenarioKey": "7", "highscore": 3}]})");
        StartOffline(kind, kind);
        engine->RunUntil([] { return IsShown("#migration-offline"); });
        EXPECT_TRUE(IsShown("#vr-migration-input-blocker"));
        // The old score can already be read offline, while the light move is still outstanding.
        EXPECT_EQ(LocalHighscoreHandler::GetHighScore("7"), 3);
        EXPECT_TRUE(LegacyVRDataMover::IsLightMigrationApplicable());

        NetworkSwitch::SetOffline(false);
        engine->RunUntil([] { return !IsShown("#migration-offline"); });
        EXPECT_FALSE(IsShown("#vr-migration-input-blocker") || IsShown("#vr-migration-dim-gradient"));
        EXPECT_FALSE(LegacyVRDataMover::IsLightMigrationApplicable());
        // Only the opening of Home clears this.
        EXPECT_FALSE(MigrationRunner::MigrationOnlineSyncPending());
        // One token file was written above, hence a count of one.
        EXPECT_TRUE(logs.Contains("DONE tokens=1"));
    }
};

TEST_F(MigrationHooksTest, APhoneWaitsForTheNetworkAndThenOpensTheOldSession)
{
    ExpectTheLightMoveToWaitForTheNetwork(DeviceType::AndroidPhone);
}

TEST_F(MigrationHooksTest, AHeadsetWaitsForTheNetworkAndThenOpensTheOldSession)
{
    ExpectTheLightMoveToWaitForTheNetwork(DeviceType::MetaQuest);
}

TEST_F(MigrationHooksTest, AnIPhoneAsksForTheNetworkUntilItsCodeHasBeenJudged)
{
    folder.Write("data/Context/local.json", R"({"verificationCode": "no longer registered"})");
    // The runtime is an Android phone while detection says iPhone.
    StartOffline(DeviceType::AndroidPhone, DeviceType::iPhone);
    engine->RunUntil([] { return IsShown("#migration-network-required"); });
    // The prompt must still be there after a further wait, not just flash up once.
    engine->Advance(3s, 500ms);
    EXPECT_TRUE(IsShown("#migration-network-required"));

    NetworkSwitch::SetOffline(false);
    engine->RunUntil([] { return !IsShown("#migration-network-required"); });
    EXPECT_FALSE(MigrationRunner::MigrationOnlineSyncPending());
}

} // namespace
} // namespace ViviruZI::Application
