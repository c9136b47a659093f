#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "journeys/Ordeal.h"

#include <map>

#include <thread>

namespace ViviruZI::Testing {
namespace {

class Kills : public Ordeal, public ::testing::WithParamInterface<unsigned> {
protected:
    /// Kills the player at some moment after the click has begun, and gives its log.
    std::string ClickAndKill(const std::string& target, int withinMilliseconds)
    {
        Do("wait " + target);
        _player->Send("click " + target);
        std::this_thread::sleep_for(std::chrono::microseconds(Roll(withinMilliseconds * 1000)));
        _player->Kill();
        return _player->Log();
    }

    bool Shows(const std::string& text) { return Tree().Dump().find('"' + text + '"') != std::string::npos; }

    void Restart()
    {
        Start("tablet", {"--size", "640x400"});
        Do("wait #settings-button");
    }

    void ExpectNoCompletedScenarioWithAWrongByte()
    {
        const auto folder = _home / "data/Scenarios/Scenario1";
        const auto manifest = folder / "scenarioManifest.json";
        if (!Files::Exists(manifest) || JsonValue::Parse(Files::ReadAll(manifest))["Status"].ToText() != "Completed")
            return;
        ASSERT_EQ(MediaFiles().size(), 2u);
        for (const auto& name : MediaFiles())
            EXPECT_TRUE(Files::ReadAll(folder / "Media" / name) == Files::ReadAll(_content / "Hall/room.png")) << name;
    }

    void KillDuringSignIn()
    {
        Restart();
        Do("click text=Sign in\n wait #code-field\n type 123456");
        ClickAndKill("#signin-button", 400);
        Restart();
        if (Shows("Try the demo"))
            SignIn();
    }

    void KillDuringDownload()
    {
        OpenScenario();
        ClickAndKill("text=Download scenario", 700);
        ExpectNoCompletedScenarioWithAWrongByte();
        Restart();
        ExpectNoCompletedScenarioWithAWrongByte();
        OpenScenario();
        WaitFor([&] { return Shows("Download scenario") || Shows("Start scenario"); });
        if (Shows("Download scenario"))
            Download();
    }

    void KillDuringPlay()
    {
        ClickAndKill("text=Start scenario", 1500);
        Restart();
        OpenScenario();
    }

    void KillDuringDelivery()
    {
        const auto deliveredBefore = Admin("attempts").AsArray().size();
        Do("click text=Start scenario\n click text=Left\n wait text=Finish\n sleep 0.2");
        const bool wasQueued = ClickAndKill("text=Finish", 300).find("queued attempt") != std::string::npos;
        Restart();
        if (wasQueued)
            WaitForAttempts(deliveredBefore + 1);
    }
};

TEST_P(Kills, TheNextStartWorksAndNothingIsLost)
{
    Seed(GetParam());
    for (int round = 0; round < Rounds(1, 25) && !HasFailure(); ++round) {
        KillDuringSignIn();
        KillDuringDownload();
        KillDuringPlay();
        KillDuringDelivery();
        Quit();
        std::filesystem::remove_all(_home / "data");
    }
}

TEST_P(Kills, AKillDuringALongFlushSendsAgainAtMostTheRunOnItsWay)
{
    Seed(GetParam());
    Restart();
    SignIn();
    OpenScenario();
    Download();
    Do("offline");
    Play();
    Quit();

    // The run that waits, copied into many.
    const Sealer sealer(std::make_shared<FileKeyStore>(_home / "config/nuvaro-player/sealing.key"));
    const auto queueFile = _home / "data/PendingEvents/pending_attempts.json";
    const auto played = JsonValue::Parse(sealer.Unseal(Files::ReadAll(queueFile)).value()).AsArray().at(0);
    constexpr size_t RunCount = 40;
    JsonArray queue;
    for (size_t run = 0; run < RunCount; ++run) {
        auto copy = played;
        copy.Set("id", NewGuid());
        JsonArray events = copy["events"].AsArray();
        for (auto& event : events)
            event.Set("uuid", NewGuid());
        copy.Set("events", events);
        queue.push_back(copy);
    }
    Files::Replace(queueFile, sealer.Seal(JsonValue(queue).Dump()));

    _platform.Post("faults", R"({"operation": "RecordAttempt", "type": "delay", "milliseconds": 250})");
    const int kills = Rounds(4, 20);
    for (int round = 0; round < kills; ++round) {
        Start("tablet", {"--size", "640x400"});
        std::this_thread::sleep_for(std::chrono::milliseconds(1500 + Roll(3000)));
        _player->Kill();
    }
    _platform.Delete("faults");
    Restart();
    WaitFor([&] { return !Files::Exists(queueFile); });
    const auto attempts = Admin("attempts");

    std::map<std::string, int> deliveries;
    for (const auto& attempt : attempts.AsArray())
        ++deliveries[attempt["events"][0]["uuid"].ToText()];
    EXPECT_EQ(deliveries.size(), RunCount);
    EXPECT_LE(attempts.AsArray().size(), RunCount + kills);
}

INSTANTIATE_TEST_SUITE_P(Seed, Kills, ::testing::Values(1, 2));

} // namespace

} // namespace ViviruZI::Testing
