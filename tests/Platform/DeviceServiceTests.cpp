/*
 * Checks what a registered device does at start-up and how its polling turns changes on the
 * platform into events. A test registers with a code, restores the device, changes it on the
 * server and advances the clock by one poll. Handlers write the name of each event into one shared
 * list, which is emptied whenever it is read. The cached device decides whether polling survives
 * failing requests.
 */
#include "Core/Files/Files.h"
#include "Platform/Support/PlatformFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;

struct DeviceServiceTest : PlatformFixture {
    /// Registers with the code, and starts up as the application does.
    DeviceStartupResult StartUpWith(const std::string& code)
    {
        SignIn(code);
        // Makes a handler that ignores the event's arguments and notes its name. The name is
        // captured by value because the handler outlives this call.
        const auto note = [this](const char* name) {
            return [this, name](const auto&...) { Seen.emplace_back(name); };
        };
        // Each call adds another set of handlers, so the tests that read the list start up only
        // once.
        Listening += Devices->GroupsChanged.Subscribe(note("groups"));
        Listening += Devices->CohortChanged.Subscribe(note("cohort"));
        Listening += Devices->RegistrationChanged.Subscribe(note("mode"));
        Listening += Devices->AnonymousLoginCompleted.Subscribe(note("anonymous"));
        Listening += Devices->SignOutRequired.Subscribe(note("sign out"));
        Listening += Devices->PollingFailed.Subscribe([this](const std::string& text) { Seen.push_back(text); });
        const DeviceStartupResult result = Await(Devices->CheckAndRestoreAsync());
        Settle();
        // Request counts in the tests begin after start-up.
        Server.Delete("requests");
        return result;
    }

    std::vector<std::string> EventsAfterChanging(std::string_view path, std::string_view json)
    {
        Admin(path, json);
        Advance(5s);
        return std::exchange(Seen, {});
    }

    std::vector<std::string> Seen;
    Subscriptions Listening;
};

TEST_F(DeviceServiceTest, TheFirstScreenFollowsTheMode)
{
    EXPECT_EQ(Await(Devices->CheckAndRestoreAsync()).Action, StartupAction::ShowLogin);
    EXPECT_FALSE(Devices->IsPolling());
    EXPECT_EQ(StartUpWith("700004").Action, StartupAction::ShowGroupPanel);
    EXPECT_TRUE(StartUpWith("700005").User.value().IsAnonymous);
    EXPECT_EQ(StartUpWith("700006").Action, StartupAction::ShowLogin);
    EXPECT_EQ(StartUpWith("123456").User.value().FirstName, "Robin");
    // The restored device does not replace the user who has signed in, yet it is still polled.
    EXPECT_EQ(Tokens->LastSource(), "restore-kept-user");
    EXPECT_TRUE(Devices->IsPolling());
}

TEST_F(DeviceServiceTest, PollingAnnouncesWhatChanged)
{
    StartUpWith("700004");
    // The same groups in another order, or a new name, are not announced. The next line takes a
    // group away, and that is.
    EXPECT_THAT(EventsAfterChanging("devices/latest", R"({"groupIds": ["2", "1"], "name": "Bay 4"})"), ElementsAre());
    EXPECT_THAT(EventsAfterChanging("devices/latest", R"({"groupIds": ["2"]})"), ElementsAre("groups"));
    EXPECT_THAT(EventsAfterChanging("devices/latest/cohort", R"({"uuid": "a"})"), ElementsAre("cohort"));
    // The class is recognised by its uuid, so renaming it is no change.
    EXPECT_THAT(EventsAfterChanging("devices/latest/cohort", R"({"uuid": "a", "name": "New"})"), ElementsAre());
    EXPECT_THAT(EventsAfterChanging("devices/latest", R"({"registration": "REGISTERED_ANONYMOUS"})"),
                testing::IsSupersetOf({"mode", "anonymous"}));
    EXPECT_TRUE(Tokens->Claims()->IsAnonymous);
}

TEST_F(DeviceServiceTest, PollingOutlivesARequestWithoutAnAnswerAndAnOutage)
{
    StartUpWith("700004");
    // Four polls fail, one more than it takes to give up when nothing is cached. The cached device
    // keeps the polling going.
    Fail("CurrentDevice", R"("type": "truncate")", 4);
    Advance(20s);
    SetOnline(false);
    Advance(1min);
    SetOnline(true);
    EXPECT_THAT(EventsAfterChanging("devices/latest", R"({"groupIds": ["2"]})"), ElementsAre("groups"));
    // Four failed requests and the one that finds the change: none is sent during the outage.
    EXPECT_EQ(Requests("CurrentDevice").size(), 5u);
}

TEST_F(DeviceServiceTest, ARestartedPollingRunsOnceAndCanBeStopped)
{
    StartUpWith("700004");
    Devices->StartPolling(Devices->CurrentDevice());
    Advance(10s);
    EXPECT_TRUE(Devices->IsPolling());
    // One request at the restart, then one after 5 and one after 10 seconds. A surviving first
    // loop would add its own.
    EXPECT_EQ(Requests("CurrentDevice").size(), 3u);

    Devices->StopPolling();
    Advance(10s);
    EXPECT_EQ(Requests("CurrentDevice").size(), 3u);
}

TEST_F(DeviceServiceTest, PollingGivesUpAfterThreeFailuresWithNothingCached)
{
    StartUpWith("700004");
    // Without the cached copy a failed request has nothing to fall back on and counts towards the
    // limit.
    Files::Remove(DataRoot / "Cache/device.json");
    Fail("CurrentDevice", R"("type": "error", "message": "No")");
    Advance(1min);
    EXPECT_THAT(Seen, ElementsAre("Device polling failed (3x), please sign in again"));

    SetOnline(false);
    // Coming back online must not revive a polling that has given up. Only an explicit start does.
    SetOnline(true);
    EXPECT_FALSE(Devices->IsPolling());

    Devices->StartPolling(Devices->CurrentDevice());
    Advance(1min);
    // The second start fails and tells the user again, but the log still holds a single error.
    EXPECT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Logs.Errors().size(), 1u);
}

TEST_F(DeviceServiceTest, OnlyAGroupDeviceSignsOutAfterSleep)
{
    StartUpWith("700004");
    Devices->NotifyAppResumed();
    // The list still holds whatever the resume above raised, so this also shows that a device
    // without the setting stays signed in.
    EXPECT_THAT(EventsAfterChanging("devices/latest", R"({"signOutAfterSleep": true})"), ElementsAre());
    Devices->NotifyAppResumed();
    EXPECT_THAT(Seen, ElementsAre("sign out"));

    // Reading the list empties it of the events of the mode change. The setting stays on, but the
    // device is no longer a group device.
    EventsAfterChanging("devices/latest", R"({"registration": "REGISTERED_TRAINEE"})");
    Devices->NotifyAppResumed();
    EXPECT_THAT(Seen, ElementsAre());
}

} // namespace
} // namespace ViviruZI::Testing
