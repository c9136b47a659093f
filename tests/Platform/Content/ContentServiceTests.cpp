/*
 * Checks how the content service combines the platform's lists, its cache on disk and a polling
 * loop into one current snapshot. Requests fill the cache, validation decides at start whether it
 * may be served, and the loop asks a cheap check before it fetches the lists again. Tests count
 * the requests that reach the server and the events that are raised, so both doing too much and
 * doing too little fail. Signing out clears the content, and answers still under way must not
 * bring it back.
 */
#include "Core/Files/Files.h"
#include "Platform/Support/ContentFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class ContentServiceTest : public Testing::ContentFixture {
protected:
    ContentServiceTest()
    {
        Published.Write("courses.json", R"([{"id": "c", "name": "Basics"}])");
        Publish("A");
        Publish("B");
        followed += Content->ContentUpdated.Subscribe([this](const auto&) { ++Updates; });
        followed +=
            Content->ContentRefreshFailed.Subscribe([this](const auto& message) { Failures.push_back(message); });
        // Publishing and setting up must not count among the requests that the tests compare.
        Server.Delete("requests");
    }

    void Fail(const char* operation, const char* type = "status")
    {
        // Doubled braces are fmt's way to write a literal one: Fail("Scenarios") sends
        // {"operation": "Scenarios", "type": "status"}.
        Admin("faults", fmt::format(R"({{"operation": "{}", "type": "{}"}})", operation, type));
    }

    // Also forgets them, so each expectation covers only what was asked since the last call.
    std::vector<std::string> TakeOperations()
    {
        const auto operations = Operations();
        Server.Delete("requests");
        return operations;
    }

    /// The draft ids of what the cache validation serves.
    std::string Validate()
    {
        const auto result = Await(Content->ValidateCacheAsync());
        // An invalid result is "outdated" if both lists were in the cache, and "nothing" if either
        // was not. A valid one gives its ids joined, such as "AB".
        if (!result.IsValid())
            return result.CacheHadScenarios && result.CacheHadCourses ? "outdated" : "nothing";

        // The same object, not an equal copy: validation also makes its snapshot the current
        // content.
        EXPECT_EQ(result.Snapshot, Content->CurrentContent());
        std::string draftIds;
        for (const auto& entry : result.Snapshot->ScenariosWithStatus)
            draftIds += entry.Scenario.DraftId;
        return draftIds;
    }

    int Updates = 0;
    std::vector<std::string> Failures;
    // Declared last and so destroyed first, before the counters that its handlers write to.
    Subscriptions followed;
};

TEST_F(ContentServiceTest, AListComesFromTheCacheWhenThePlatformCannotGiveIt)
{
    SetOnline(false);
    EXPECT_EQ(Await(Content->GetScenariosAsync()).Error, "No network and no cached scenarios data");
    SetOnline(true);
    // Fills the cache that the failing requests below fall back on.
    const auto fresh = Await(Content->GetScenariosAsync());
    ASSERT_EQ(fresh.Value.size(), 2u);

    for (const char* type : {"status", "error", "drop"}) {
        Fail("Scenarios", type);
        EXPECT_EQ(Await(Content->GetScenariosAsync()), fresh) << type;
        Server.Delete("faults");
    }
    // An answer that arrives but holds no list is an error, and the cache does not hide it.
    Admin("faults", R"({"operation": "Scenarios", "type": "body", "body": {"data": {"scenarios": null}}})");
    EXPECT_THAT(Await(Content->GetScenariosAsync()).Error, StartsWith("Failed to fetch scenarios: "));

    SetOnline(false);
    // The unusable answer has not overwritten the cached list.
    EXPECT_EQ(Await(Content->GetScenariosAsync()), fresh);
}

TEST_F(ContentServiceTest, AsksForRoleplayFieldsAndTranslationsOnlyWhenAware)
{
    // Republishing gives the scenario a new id, which the requests below need.
    const auto id =
        Admin("scenarios/A/republish", R"({"kind": "ROLEPLAY", "translations": {"NL": {"name": "Hal"}}})")["id"]
            .ToText();
    EXPECT_EQ(Await(Content->GetScenariosAsync()).Value.at(0).Kind, ScenarioKind::Roleplay);
    EXPECT_EQ(Await(Content->GetScenarioLocalizedAsync(id, "NL")).Value.Name, "Hal");
    EXPECT_EQ(Await(Content->GetScenarioLocalizedAsync(id, "")).Value.Name, "Scenario A");
    EXPECT_EQ(Await(Content->GetScenarioByIdAsync("gone")).Error, "Scenario not found: gone");

    // The last argument makes this instance unaware. It does not ask for the kind, so the same
    // scenario reads as Branching.
    ContentService plain(Api, Storage, Downloads, Network, 0, false);
    EXPECT_EQ(Await(plain.GetScenariosAsync()).Value.at(0).Kind, ScenarioKind::Branching);
    EXPECT_EQ(Await(plain.GetScenarioByIdAsync(id)).Value.Scenes.size(), 2u);
    EXPECT_EQ(Await(plain.GetScenarioLocalizedAsync(id, "NL")).Error,
              "This backend does not know about per-scenario languages");
    plain.StartPolling();
    EXPECT_FALSE(plain.IsPolling());
}

TEST_F(ContentServiceTest, ServesTheCacheAtStartUnlessAScenarioWasRepublished)
{
    EXPECT_EQ(Validate(), "nothing");
    // Fills the cache. Each validation below compares that copy with the platform's present state.
    Await(Content->CheckForChangesAsync());
    TakeOperations();

    EXPECT_EQ(Validate(), "AB");
    EXPECT_THAT(TakeOperations(), ElementsAre("ScenariosCheck"));

    Publish("C");
    Admin("scenarios/A/withdraw");
    // C is not in the cache and so is not served, and A is dropped as withdrawn. Neither makes the
    // cache outdated; only a republished scenario does.
    EXPECT_EQ(Validate(), "B");

    Publish("B");
    EXPECT_EQ(Validate(), "outdated");

    Fail("ScenariosCheck", "drop");
    // Without an answer the cache is served as it stands. A is still in it, so the validation
    // before did not rewrite the file.
    EXPECT_EQ(Validate(), "AB");

    // Broken JSON counts as no cache and not as an error.
    Files::Replace(DataRoot / "Cache/scenarios.json", "[{");
    EXPECT_EQ(Validate(), "nothing");
    EXPECT_EQ(Updates, 0);
}

TEST_F(ContentServiceTest, TellsWhichListsChanged)
{
    // With nothing to compare against, all three lists count as changed.
    EXPECT_EQ(Await(Content->CheckForChangesAsync()).Value, (ContentChanges{true, true, true}));
    EXPECT_FALSE(Await(Content->CheckForChangesAsync()).Value.HasChanges());
    Publish("B");
    EXPECT_EQ(Await(Content->CheckForChangesAsync()).Value, (ContentChanges{.ScenariosChanged = true}));
}

TEST_F(ContentServiceTest, APollFetchesTheListsOnlyWhenItsCheckFindsAChange)
{
    Content->StartPolling();
    Settle();
    // With no content yet the first poll fetches the lists at once. Later ones send the single
    // check first.
    EXPECT_THAT(TakeOperations(), ElementsAre("Clients", "Courses", "Scenarios"));
    const auto first = Content->CurrentContent();

    Advance(10s);
    EXPECT_THAT(TakeOperations(), ElementsAre("ScenariosCoursesCheck"));
    EXPECT_EQ(Content->CurrentContent(), first);
    EXPECT_EQ(Updates, 1);

    // Republished, withdrawn, renamed and cleared content each have to be noticed by the loop.
    const std::function<void()> changes[] = {
        [&] { Publish("B"); },
        [&] { Admin("scenarios/A/withdraw"); },
        [&] {
            Published.Write("courses.json", R"([{"id": "c", "name": "Renamed"}])");
            Admin("content/reload");
        },
        [&] { Content->ClearContent(); },
    };
    for (const auto& change : changes) {
        Updates = 0;
        change();
        Advance(20s);
        // Twenty seconds leave room for another poll, which must not announce the same change
        // again. The pointer difference names the case: 2 is the renamed course.
        EXPECT_EQ(Updates, 1) << &change - changes;
    }

    Fail("ScenariosCoursesCheck");
    Advance(10s);
    // A check that fails does not prove that nothing changed, so the lists are fetched. They are
    // equal to the current ones, so the count stays at 1.
    EXPECT_EQ(TakeOperations().back(), "Scenarios");
    EXPECT_EQ(Updates, 1);
}

TEST_F(ContentServiceTest, TheScreensAndThePollShareOneFetch)
{
    CancellationTokenSource leaving;
    const auto left = Content->FetchContentSnapshotAsync(leaving.Token());
    Content->StartPolling();
    const auto shown = Content->FetchContentSnapshotAsync();
    // The caller who began the fetch gives up. Only that caller's task is cancelled; the fetch
    // goes on for the other two.
    leaving.Cancel();
    Settle();

    EXPECT_THAT(TakeOperations(), ElementsAre("Clients", "Courses", "Scenarios"));
    EXPECT_TRUE(left.IsCanceled());
    ASSERT_NE(Content->CurrentContent(), nullptr);
    EXPECT_EQ(shown.Get(), Content->CurrentContent());

    // Sharing ends with the fetch: a later call asks the platform again and gets a snapshot of its
    // own.
    EXPECT_NE(Await(Content->FetchContentSnapshotAsync()), Content->CurrentContent());
    EXPECT_THAT(TakeOperations(), ElementsAre("Clients", "Courses", "Scenarios"));
}

TEST_F(ContentServiceTest, PollingGivesUpAfterThreeFailuresWhileOnline)
{
    Fail("Scenarios");
    Content->StartPolling();
    Advance(10s);
    // The minute offline adds no failures and does not end the polling.
    SetOnline(false);
    Advance(60s);
    EXPECT_THAT(Failures, IsEmpty());

    SetOnline(true);
    Advance(60s);
    EXPECT_THAT(Failures, ElementsAre("Content refresh failed"));
    // Failures from before the outage still count, so both online spells together see only three
    // requests.
    EXPECT_EQ(Requests("Scenarios").size(), 3u);
    EXPECT_FALSE(Content->IsPolling());
}

TEST_F(ContentServiceTest, ARestartedLoopIsTheOnlyOneAndCanBeStopped)
{
    Content->StartPolling();
    Settle();
    Content->StopPolling();
    Content->StartPolling();
    // Stopped and started twice without a pause: the earlier loops have to end, even though they
    // get no time to do so in between.
    Content->StartPolling();
    Advance(10s);
    EXPECT_TRUE(Content->IsPolling());

    Content->StopPolling();
    Advance(60s);
    // One check as the restarted loop begins, with content already in hand, and one ten seconds
    // later. A second loop would double them.
    EXPECT_EQ(Requests("ScenariosCoursesCheck").size(), 2u);
}

TEST_F(ContentServiceTest, WhatWasAskedForBeforeASignOutIsNotKeptAfterIt)
{
    Content->StartPolling();
    Settle();
    Content->StopPolling();

    Content->StartPolling();
    const auto list = Content->GetScenariosAsync();
    const auto validation = Content->ValidateCacheAsync();
    // A poll, a list request and a validation are all unanswered here. None of them may fill the
    // cache or the current content afterwards.
    Content->ClearContent();
    Settle();

    EXPECT_EQ(Content->CurrentContent(), nullptr);
    EXPECT_FALSE(Files::Exists(DataRoot / "Cache/scenarios.json"));
    EXPECT_TRUE(Content->IsPolling());
}

} // namespace
} // namespace ViviruZI::Platform
