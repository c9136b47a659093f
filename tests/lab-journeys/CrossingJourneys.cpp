#include "lab-journeys/LabCall.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

using Route = NetworkLab::Route;
using Family = NetworkLab::Family;

constexpr const char* Secret = "a secret that the service shares with its relay";
/// A password that an address's user information cannot hold as it is, and that unescapes to another.
constexpr const char* Awkward = "a@b/c%41d";

std::string Relay(std::string_view url, std::string_view user = "trainee", std::string_view password = "relay-password")
{
    return JsonValue(JsonArray{JsonObject{{"urls", JsonArray{std::string(url)}},
                                          {"username", std::string(user)},
                                          {"credential", std::string(password)}}})
        .Dump();
}

std::string Rest()
{
    const auto [user, password] = TurnRelay::RestCredential(Secret, "trainee");
    return Relay("turn:10.77.1.1:3478?transport=udp", user, password);
}

const TurnRelay::Options Plain{};
const TurnRelay::Options TlsOnly{.Listen = TurnRelay::Listeners::TlsOnly};

/// Near behind the masquerade, far behind a firewall of its own: neither takes what it did not ask for, so that only
/// checks from both sides at once, to near's address as a STUN server beyond the router saw it, open a path.
constexpr NetworkLab::Options StunNeeded{.Between = Route::Masquerade, .Families = Family::Ipv4, .FarFirewall = true};
/// Two, as services hand out, of which the first does not answer; the other is the router's far address.
constexpr const char* Stun = R"([{"urls": ["stun:10.77.2.2:3478", "stun:10.77.2.1:3478"]}])";

/// Where no route joins the two sides, a call crosses through the relay or not at all.
const std::vector<Crossing>& Connections()
{
    static const std::vector<Crossing> crossings{
        {"DirectRoute", {}, std::nullopt},
        {"StunOnlyBehindAMasquerade", StunNeeded, Plain, Stun},
        {"Ipv6Only", {.Families = Family::Ipv6}, std::nullopt},
        {"TurnUdp", {.Between = Route::None}, Plain, Relay("turn:10.77.1.1:3478?transport=udp")},
        {"TurnTcp", {.Between = Route::None}, Plain, Relay("turn:10.77.1.1:3478?transport=tcp")},
        {"TurnsToATlsOnlyRelay", {.Between = Route::None}, TlsOnly, Relay("turns:10.77.1.1:5349?transport=tcp")},
        {"RestCredential", {.Between = Route::None}, TurnRelay::Options{.Secret = Secret}, Rest()},
        {"PasswordWithDelimiters",
         {.Between = Route::None},
         TurnRelay::Options{.User = "dana", .Password = Awkward},
         Relay("turn:10.77.1.1:3478?transport=udp", "dana", Awkward)},
        // The far end's packets overtake each other on their way to the player, most of all the picture's, which come
        // in bursts. (Reordered towards the far end too, aiortc at times saw only DTLS close at the end of the call,
        // never the data channel.)
        {"Reordered", {.Seed = 3}, std::nullopt, "[]", "delay=30 jitter=25 order=any", "{}", "down"},
        // The far end's checks are all that tell the player where it is.
        {"FarEndGivesOnlyNames", {}, std::nullopt, "[]", "", R"({"hostNames": true})"},
    };
    return crossings;
}

class Across : public CrossingCall {};

// A whole call with each far end on each network: the trainee's tone heard at the far end, the persona's in the
// mixer, the picture on the stage, the relay (or the STUN server) used where there is one, and the far end told at
// once when it ended.
TEST_P(Across, AWholeCall)
{
    const auto conversation = HoldAWholeCall("tablet", Name);
    EXPECT_EQ(conversation["farEnd"].ToText(), _farEnd);
    EXPECT_TRUE(StageShowsTheFarEndsPicture());
    const auto& crossing = std::get<0>(GetParam());
    if (crossing.IceServers.find("turn") != std::string::npos)
        EXPECT_NE(_relay->Log().find("ALLOCATE processed, success"), std::string::npos) << _relay->Log();
    else if (crossing.IceServers.find("stun:") != std::string::npos)
        EXPECT_THAT(_player->Log(), ::testing::HasSubstr("answered first of 2"));
    if (crossing.Conditions.find("order=any") != std::string::npos) {
        const auto counts = _lab->Counts();
        EXPECT_GT(counts["down"]["reordered"].AsInt(), 0) << counts.Dump();
    }
    if (crossing.FarEnd.find("hostNames") != std::string::npos) {
        const auto& candidates = conversation["farEndCandidates"].AsArray();
        EXPECT_FALSE(candidates.empty());
        for (const auto& candidate : candidates)
            EXPECT_THAT(candidate.ToText(), ::testing::MatchesRegex(".* [0-9a-f-]+\\.local [0-9]+ typ host.*"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lab, Across, ::testing::Combine(::testing::ValuesIn(Connections()), FarEnds()), CrossingName);

class WithoutStun : public LabCall, public ::testing::WithParamInterface<const char*> {
protected:
    WithoutStun() : LabCall({"WithoutStun", StunNeeded, std::nullopt}, GetParam()) {}
};

// Where the STUN journey above connects, nothing else would: with no STUN server the call never comes up, which the
// trainee is told as such, and the log says what was tried.
TEST_P(WithoutStun, TheCallBehindBothFiltersNeverComesUp)
{
    ExpectErrorsAbout("[Anam] the connection failed");
    StartCall("tablet");
    OpenIntroduction(Name);
    // The call gives up a while after the answer, so the wait for its end starts there.
    Do(StartRoleplay);
    Do(R"(wait-log [Anam] tried for the connection: servers
          wait text=This network seems to block the call. Try another, such as mobile data.
          wait text=The conversation did not start, so there is nothing to assess.)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
    EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr("The connection to the conversation was lost")));
}

INSTANTIATE_TEST_SUITE_P(Lab, WithoutStun, FarEnds(), FarEndName);

/// A relay that will not carry the call, where no route joins the two sides, and what the player must name beside the
/// lost call.
struct Refusal {
    Crossing Across;
    const char* Named;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.Across.Name;
}

std::string RefusalName(const ::testing::TestParamInfo<std::tuple<Refusal, const char*>>& info)
{
    return std::string(std::get<0>(info.param).Across.Name) + "With" +
           FarEndName(::testing::TestParamInfo<const char*>(std::get<1>(info.param), info.index));
}

const std::vector<Refusal>& Refusals()
{
    static const std::vector<Refusal> refusals{
        {{"UntrustedCertificate",
          {.Between = Route::None},
          TurnRelay::Options{.Listen = TurnRelay::Listeners::TlsOnly, .TrustedCertificate = false},
          Relay("turns:10.77.1.1:5349?transport=tcp")},
         "the TURN relay turns:10.77.1.1:5349?transport=tcp could not be used: The server's certificate was refused"},
        // Over UDP the relay's answers go to the agent alone: only the relayed candidate that never came tells.
        {{"WrongPasswordOverUdp",
          {.Between = Route::None},
          Plain,
          Relay("turn:10.77.1.1:3478?transport=udp", "trainee", "not-the-password")},
         "no TURN relay over UDP gave a relayed address (turn:10.77.1.1:3478?transport=udp)"},
        {{"WrongPasswordOverTcp",
          {.Between = Route::None},
          Plain,
          Relay("turn:10.77.1.1:3478?transport=tcp", "trainee", "not-the-password")},
         "the TURN relay turn:10.77.1.1:3478?transport=tcp refused the allocation: 401 Unauthorized"},
    };
    return refusals;
}

class RefusedRelay : public LabCall, public ::testing::WithParamInterface<std::tuple<Refusal, const char*>> {
protected:
    RefusedRelay() : LabCall(std::get<0>(GetParam()).Across, std::get<1>(GetParam())) {}
};

// A relay that refuses the player, for a certificate that no authority it trusts has signed or for a wrong password,
// gives nothing, and with no other way across the call ends, never having come up, as soon as ICE gives up: for ICE's
// failure, after the answer, before the call's own limit on connecting would have ended it. Why is logged beside the
// end.
TEST_P(RefusedRelay, TheCallNeverComesUpAndTheRefusalIsNamed)
{
    const auto& named = std::get<0>(GetParam()).Named;
    ExpectErrorsAbout("[Anam] the connection failed");
    ExpectErrorsAbout(named);
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(StartRoleplay);
    Do(fmt::format(R"(wait-log [Anam] against the connection: {}
                      wait-log [Anam] tried for the connection: servers
                      wait text=This network seems to block the call. Try another, such as mobile data.)",
                   named));
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
    EXPECT_EQ(_relay->Log().find("ALLOCATE processed, success"), std::string::npos) << _relay->Log();
    const auto log = _player->Log();
    const auto negotiated = log.find("[Anam] negotiated ");
    const auto failed = log.find("[Anam] connection failed (");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_LT(negotiated, failed) << log;
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("the connection never came up")));
}

INSTANTIATE_TEST_SUITE_P(Lab, RefusedRelay, ::testing::Combine(::testing::ValuesIn(Refusals()), FarEnds()),
                         RefusalName);

} // namespace
} // namespace ViviruZI::Testing
