/*
 * Kills a process at random moments while it plays, queues, delivers and downloads, then checks
 * that the data it left is whole. The test starts its own binary again to run the disabled victim
 * test, which shares the temporary folder: plan.json says what to do, data and sealing.key hold
 * the state, and journal lists what the log reported as queued. Afterwards the test's own services
 * open the same data and deliver the queue, and the server's record is held against what was
 * queued.
 */
#include "BackgroundDownloader/Downloader.h"

#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Adapters/FileTokenStorageAdapter.h"
#include "Platform/Adapters/HttpClientAdapter.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Roleplay/RoleplayService.h"
#include "Platform/Support/ContentFixture.h"
#include "Platform/Support/Runs.h"
#include "Platform/Support/SwitchedNetworkChecker.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

namespace ViviruZI::Platform {
namespace {

/// Plays runs as two users in turn, ends some of their role-plays between them, and downloads and updates a scenario,
/// until it is killed after `lifetime`. Each run and end is noted in the journal at the moment that the log reports it
/// as queued.
[[noreturn]] void WorkUntilKilled(const std::filesystem::path& folder, std::chrono::milliseconds lifetime)
{
    const auto plan = JsonValue::Parse(Files::ReadAll(folder / "plan.json"));
    Testing::TestLoop loop;
    const auto http = std::make_shared<HttpClientAdapter>();
    const auto files = std::make_shared<LocalFileSystemAdapter>(folder / "data");
    const auto sealer = std::make_shared<Sealer>(std::make_shared<FileKeyStore>(folder / "sealing.key"));
    const auto network = std::make_shared<Testing::SwitchedNetworkChecker>();
    const auto storage = std::make_shared<StorageService>(files, folder / "data", sealer);
    const auto tokens = std::make_shared<TokenManager>(std::make_shared<FileTokenStorageAdapter>(files, sealer));
    const auto events = std::make_shared<EventService>(
        std::make_shared<GraphQLClient>(http, plan["api"].AsString()), tokens, storage, network,
        std::make_shared<DeviceInfo>(Json::FromValue<DeviceInfo>(plan["device"])));
    const auto downloads = std::make_shared<DownloadService>(std::make_shared<BackgroundDownloader::Downloader>(), http,
                                                             files, storage, network, "", false, nullptr);

    // Names what is being submitted. The log listener reads it by reference, so it must be set
    // before a submission starts, and no new one starts until the last has completed.
    std::string run;
    const auto journal = Log::Listen([&](Log::Level, const Log::Category&, std::string_view line) {
        if (Contains(line, "queued attempt (") || Contains(line, "queued the end of role-play attempt"))
            std::ofstream(folder / "journal", std::ios::app) << run + "\n";
    });
    // SIGKILL cannot be caught: no destructor runs and no buffer is flushed, whatever the main
    // thread is doing at that moment.
    std::thread([=] {
        std::this_thread::sleep_for(lifetime);
        kill(getpid(), SIGKILL);
    }).detach();

    // Or it only delivers what is queued.
    if (plan["mode"].ToText() == "flush") {
        const auto flush = events->FlushPendingAttemptsAsync();
        for (;; loop.Advance(10ms))
            loop.Loop().WaitForPost(2ms);
    }

    Task<> submission;
    for (size_t runs = 0, versions = 0;; loop.Advance(200ms)) {
        // The short circuit counts runs up only when the last submission is done. Odd counts end a
        // role-play and even ones submit a run: runs = 2 takes user 1, runs = 4 takes user 0.
        if (submission.IsCompleted() && ++runs % 2 == 1) {
            const auto& ends = plan["ends"].AsArray();
            // Drawn at random, so the same role-play may be ended more than once, by this victim
            // or a later one.
            const auto& end = ends.at(std::random_device()() % ends.size());
            const auto& user = plan["users"][end["user"].AsInt()];
            tokens->SetTokens(user["accessToken"].AsString(), user["refreshToken"].AsString());
            run = "end " + end["attemptId"].AsString();
            submission =
                events->SubmitOrQueueRoleplayEndAsync(end["attemptId"].AsString(), RoleplayEndReason::PersonaEnded);
        } else if (submission.IsCompleted()) {
            const auto& user = plan["users"][runs / 2 % 2];
            tokens->SetTokens(user["accessToken"].AsString(), user["refreshToken"].AsString());
            run = NewGuid();
            // The run carries the id of the user whose token is set, which the test later compares
            // with the user that the server recorded.
            submission = events->SubmitOrQueueEventsAsync(Testing::RunNamed(run, tokens->Claims()->UserId));
        }
        if (downloads->GetQueueSnapshot().empty()) {
            // Counting up first takes version 1, then version 0, and so on, so each step asks for
            // the other version than the step before.
            const auto scenario = Json::FromValue<ScenarioData>(plan["versions"][++versions % 2]);
            if (downloads->IsDownloaded({scenario.DraftId, false}))
                downloads->EnqueueUpdate(scenario, MediaSize::Normal);
            else
                downloads->EnqueueDownload(scenario, MediaSize::Normal);
        }
        loop.Loop().WaitForPost(2ms);
    }
}

constexpr const char* FolderVariable = "NUVARO_VICTIM_FOLDER";

// Not a test: the process that the next one starts and kills.
TEST(Victim, DISABLED_Works)
{
    // Without the variable the test does nothing and passes. The lifetime is drawn from 0 to 399
    // ms, so a victim may die before it has done any work.
    if (const char* folder = std::getenv(FolderVariable))
        WorkUntilKilled(folder, std::chrono::milliseconds(std::random_device()() % 400));
}

using KillTest = Testing::ContentFixture;

TEST_F(KillTest, NoQueuedRunIsLostAndNoScenarioIsHalfThere)
{
    const ScenarioKey key("7", false);
    // The media that belongs to each version id. The empty id stands for no scenario on disk,
    // which a kill may also leave behind.
    std::map<std::string, std::map<std::string, std::string>> mediaByVersion{{"", {}}};
    JsonArray versions;
    for (const auto& outline : {Testing::ScenarioOutline{{"a", "b"}, "guide"}, {{"a", "c"}, "manual"}}) {
        const auto scenario = Publish(key.DraftId, outline);
        // Removed first, so that the media noted is what a fresh download of this version gives,
        // with nothing from the version before.
        Await(Downloads->DeleteScenarioAsync(key));
        Loop.Await(Downloads->DownloadScenarioAsync(scenario, MediaSize::Normal), PollStep);
        mediaByVersion[scenario.Id] = MediaOf(key.DraftId);
        versions.push_back(Json::ToValue(scenario));
    }
    // The second user's access token is issued with a lifetime of -1 second, so that user's
    // submissions start from an expired one.
    const JsonArray users{Admin("tokens", R"({"userId": "1", "hardwareId": "test-device"})"),
                          Admin("tokens", R"({"userId": "2", "hardwareId": "test-device", "accessTokenSeconds": -1})")};
    // Role-plays that each user began, whose ends the victim tells.
    Published.Write("talk/scenario.json", Testing::RoleplayContent::Scenario);
    Admin("content/reload");
    JsonArray ends;
    for (int end = 0; end < 20; ++end) {
        const auto& user = users.at(end % 2);
        Tokens->SetTokens(user["accessToken"].AsString(), user["refreshToken"].AsString());
        const auto start = Await(std::make_shared<RoleplayService>(Api)->StartAttemptAsync("5", ""));
        ASSERT_TRUE(start.IsSuccess) << start.Error;
        // The user's index goes with the attempt, because the victim must sign in as the user who
        // began it before ending it.
        ends.push_back(JsonObject{{"user", end % 2}, {"attemptId", start.Value.AttemptId()}});
    }
    Temp.Write("plan.json", JsonValue(JsonObject{{"api", Server.ApiUrl()},
                                                 {"device", Json::ToValue(*ThisDevice)},
                                                 {"users", users},
                                                 {"ends", ends},
                                                 {"versions", versions}})
                                .Dump());

    // exec replaces the shell with the victim, so that std::system reports the victim's own
    // signal; a shell in between could turn it into an ordinary exit status. The /proc link leads
    // to this very test binary.
    const auto victim =
        fmt::format("{}='{}' exec /proc/{}/exe --gtest_also_run_disabled_tests --gtest_filter='Victim.*' >/dev/null",
                    FolderVariable, Temp.Path().string(), getpid());
    for (int round = 0; round < 20; ++round) {
        // Makes four recordings fail in each round, so that runs land in the queue instead of
        // being delivered at once.
        Admin("faults", R"({"operation": "RecordAttempt", "type": "status", "count": 4})");
        const int status = std::system(victim.c_str());
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // Has to come before the checks: a kill can interrupt an update halfway, and only after
        // this repair must the id on disk match its media.
        Await(Downloads->ReconcileInterruptedDownloadsAsync());
        Await(Downloads->CleanupTempFilesAsync());
        const auto version = Downloads->GetDownloadedScenarioId(key);
        // Either version or none will do, as long as it is complete. at() throws for an id that
        // was never published.
        EXPECT_EQ(MediaOf(key.DraftId), mediaByVersion.at(version));
        EXPECT_EQ(Await(Downloads->LoadLocalScenarioAsync(key)).Value.Id, version);
    }

    // Faults that the victims did not use up would otherwise strike this last delivery.
    Server.Delete("faults");
    Await(Events->FlushPendingAttemptsAsync());
    std::vector<std::string> delivered;
    const auto attempts = JsonValue::Parse(Server.Get("attempts"));
    for (const auto& attempt : attempts.AsArray()) {
        EXPECT_EQ(attempt["userId"].ToText(), attempt["events"][0]["userId"].ToText());
        delivered.push_back(attempt["events"][0]["uuid"].ToText());
    }
    std::vector<std::string> queuedRuns;
    std::set<std::string> queuedEnds;
    for (const auto& queued : Split(Trim(Files::ReadAll(Temp / "journal")), '\n')) {
        if (queued.starts_with("end "))
            queuedEnds.insert(queued.substr(4));
        else
            queuedRuns.push_back(queued);
    }
    // A superset, since a run that was delivered without being queued is missing from the journal.
    EXPECT_THAT(delivered, testing::IsSupersetOf(queuedRuns));
    // With no queued end, the loop below would compare nothing and pass.
    EXPECT_THAT(queuedEnds, testing::Not(testing::IsEmpty()));
    const auto roleplayAttempts = JsonValue::Parse(Server.Get("roleplay-attempts"));
    for (const auto& attempt : roleplayAttempts.AsArray())
        if (queuedEnds.contains(attempt["id"].ToText()))
            EXPECT_EQ(attempt["endReason"].ToText(), "PERSONA_ENDED") << attempt["id"].ToText();
}

TEST_F(KillTest, AKillDuringALongFlushSendsAgainAtMostTheRunOnItsWay)
{
    const auto user = Admin("tokens", R"({"userId": "1", "hardwareId": "test-device"})");
    Tokens->SetTokens(user["accessToken"].AsString(), user["refreshToken"].AsString());
    constexpr size_t RunCount = 60;
    std::set<std::string> runs;
    // Offline, so that every run goes to the queue and none is delivered before the victims start.
    SetOnline(false);
    for (size_t run = 0; run < RunCount; ++run)
        Await(Events->SubmitOrQueueEventsAsync(Testing::RunNamed(*runs.insert(NewGuid()).first)));
    SetOnline(true);
    Temp.Write(
        "plan.json",
        JsonValue(JsonObject{{"api", Server.ApiUrl()}, {"device", Json::ToValue(*ThisDevice)}, {"mode", "flush"}})
            .Dump());

    // At 20 ms each, 60 runs sent one after another take at least 1.2 s, while a victim lives at
    // most 399 ms, so the first one cannot finish the queue.
    Admin("faults", R"({"operation": "RecordAttempt", "type": "delay", "milliseconds": 20})");
    const auto victim =
        fmt::format("{}='{}' exec /proc/{}/exe --gtest_also_run_disabled_tests --gtest_filter='Victim.*' >/dev/null",
                    FolderVariable, Temp.Path().string(), getpid());
    constexpr int Kills = 12;
    for (int round = 0; round < Kills; ++round) {
        const int status = std::system(victim.c_str());
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    Server.Delete("faults");
    Await(Events->FlushPendingAttemptsAsync());
    // A multiset keeps repeated deliveries, which the upper bound below has to count.
    std::multiset<std::string> delivered;
    const auto attempts = JsonValue::Parse(Server.Get("attempts"));
    for (const auto& attempt : attempts.AsArray())
        delivered.insert(attempt["events"][0]["uuid"].ToText());
    for (const auto& run : runs)
        EXPECT_GE(delivered.count(run), 1u) << run;
    // A kill can strike after the server recorded a run and before the queue dropped it, and that
    // run is then sent again. With one such run for each kill, the bound is 60 + 12 = 72.
    EXPECT_LE(delivered.size(), RunCount + Kills);
}

} // namespace
} // namespace ViviruZI::Platform
