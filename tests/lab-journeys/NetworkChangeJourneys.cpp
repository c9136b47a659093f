#include "lab-journeys/LabCall.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <thread>

namespace ViviruZI::Testing {
namespace {

/// What changes under a call that is up, and what the far end may miss of the trainee's voice over it.
struct Change {
    const char* Name;
    std::function<void(const NetworkLab&)> Make;
    double MostSecondsLost;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.Name;
}

const std::vector<Change>& Changes()
{
    static const std::vector<Change> changes{
        // The trainee leaves Wi-Fi for a hotspot: the device's addresses go, and others come. The browser in the
        // player's place misses about a second of the voice.
        {"TraineesAddressesReplaced", [](const NetworkLab& lab) { lab.MoveNear(); }, 2},
        // A NAT before the far end maps it anew: its packets come from another address, and the old one is dead. Only
        // the far end's next check shows where it went: aiortc checks every 5 s, give or take a fifth, and the browser
        // in the player's place is heard again 3–4 s after the move.
        {"FarEndsAddressReplaced", [](const NetworkLab& lab) { lab.MoveFar(); }, 7},
        // The trainee's Wi-Fi drops for three seconds and comes back with the same addresses.
        {"AddressBackWithinFiveSeconds",
         [](const NetworkLab& lab) {
             lab.DropNear();
             std::this_thread::sleep_for(std::chrono::seconds(3));
             lab.ReturnNear();
         },
         5},
    };
    return changes;
}

/// The persona greets and then listens until the service ends the session: the trainee's tone goes out all the while.
constexpr const char* TraineeTalksOn =
    R"({"persona": ["Hello, I am Dana."], "hangUp": false, "waitForTraineeSeconds": 600, "endSessionAfterSeconds": 24})";

class NetworkChange : public LabCall, public ::testing::WithParamInterface<std::tuple<Change, const char*>> {
protected:
    NetworkChange()
        : LabCall({"NetworkChange", {.Families = NetworkLab::Family::Ipv4}, std::nullopt}, std::get<1>(GetParam()),
                  TraineeTalksOn)
    {
    }
};

std::string ChangeName(const ::testing::TestParamInfo<std::tuple<Change, const char*>>& info)
{
    return std::string(std::get<0>(info.param).Name) + "With" +
           FarEndName(::testing::TestParamInfo<const char*>(std::get<1>(info.param), info.index));
}

// The network of either end changes under a call that is up, with no new description either way: the far end hears
// the trainee again within seconds, for the rest of the call, and the player neither ends the call nor lets it run one
// way. What the far end missed is the sound lost over the change.
TEST_P(NetworkChange, TheFarEndHearsTheTraineeAgainWithinSeconds)
{
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    Do("wait-log [Anam] first audible sound\n sleep 4");
    std::get<0>(GetParam()).Make(*_lab);
    Do("wait-log [roleplay] score panel up");
    EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr("carries one way")));
    EXPECT_NE(EndReason(), "CONNECTION_LOST");
    const auto conversation = LastConversation();
    const auto& seconds = conversation["inboundAudio"]["seconds"].AsArray();
    // The last second that the voice came in was cut short by the end of the call.
    auto end = seconds.size();
    while (end > 0 && seconds[end - 1]["packets"].AsInt64() == 0)
        --end;
    ASSERT_GE(end, 18u) << conversation.Dump();
    --end;
    std::int64_t lost = 0;
    for (std::size_t second = 1; second < end; ++second)
        lost += seconds[second]["lost"].AsInt64();
    // Heard again, and for good: each of the last five whole seconds with nothing lost and the voice in it, in packets
    // of 20 ms or, where the far end's reports of the gap took the rate down, of up to 60 ms (17 a second, fewer on
    // a loaded machine).
    for (auto second = end - 5; second < end; ++second) {
        EXPECT_EQ(seconds[second]["lost"].AsInt64(), 0) << second << ": " << conversation.Dump();
        EXPECT_GE(seconds[second]["packets"].AsInt64(), 8) << second << ": " << conversation.Dump();
    }
    // What was lost went out before the far end's reports of it: in 20 ms packets. The browser's own count leaves out a
    // gap of more than about a second, taking it for the sender starting over; its page counts what never came by the
    // sequence numbers, and the voice that it held by the timestamps.
    const auto& arrivals = conversation["inboundAudio"]["arrivals"];
    const double secondsLost =
        arrivals.IsObject() ? arrivals["missedSeconds"].AsDouble() : static_cast<double>(lost) * 0.020;
    RecordProperty("secondsLost", fmt::format("{:.2f}", secondsLost));
    EXPECT_LE(secondsLost, std::get<0>(GetParam()).MostSecondsLost) << conversation.Dump();
}

INSTANTIATE_TEST_SUITE_P(Lab, NetworkChange, ::testing::Combine(::testing::ValuesIn(Changes()), FarEnds()), ChangeName);

class OneWayPath : public LabCall, public ::testing::WithParamInterface<const char*> {
protected:
    // The session lasts well past the end that the path must bring.
    OneWayPath()
        : LabCall({"OneWayPath", {.Families = NetworkLab::Family::Ipv4}, std::nullopt}, GetParam(),
                  R"({"persona": ["Hello, I am Dana."], "hangUp": false, "waitForTraineeSeconds": 600,
                      "endSessionAfterSeconds": 90})")
    {
    }
};

// From some point on, none of the trainee's voice reaches the far end, while everything else crosses both ways (our
// reports, the checks and their answers, which keep the far end's consent, and the far end's media): as when our media
// go to an address that the far end has left. The call does not run on in silence to its cap, but ends as lost, with
// the path named, once the far end's reports have shown nothing of the voice arriving for 20 s of it.
TEST_P(OneWayPath, EndsTheCallAsLostAndNamesThePath)
{
    ExpectErrorsAbout("carries one way");
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    Do("wait-log [Anam] first audible sound\n sleep 3");
    // Every packet of the voice (Opus, payload type 111 in our offer) that near sends from now on.
    _lab->Impair("up", "drop=100000000:0:111");
    Do("sleep 15\n wait-log carries one way\n wait text=The connection to the conversation was lost, so it ended.");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
    EXPECT_THAT(_player->Log(), ::testing::HasSubstr("the path from 10.77.1.2:"));
    EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr("has sent nothing")));
}

INSTANTIATE_TEST_SUITE_P(Lab, OneWayPath, FarEnds(), FarEndName);

} // namespace
} // namespace ViviruZI::Testing
