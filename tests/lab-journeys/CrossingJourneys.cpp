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

/// Where no route joins the two sides, a call crosses through the relay or not at all.
const std::vector<Crossing>& Connections()
{
    static const std::vector<Crossing> crossings{
        {"DirectRoute", {}, std::nullopt},
        {"StunOnlyBehindAMasquerade",
         {.Between = Route::Masquerade, .Families = Family::Ipv4},
         Plain,
         // Two, as services hand out: the router's address on either side.
         R"([{"urls": ["stun:10.77.1.1:3478", "stun:10.77.2.1:3478"]}])"},
        {"Ipv6Only", {.Families = Family::Ipv6}, std::nullopt},
        {"TurnUdp", {.Between = Route::None}, Plain, Relay("turn:10.77.1.1:3478?transport=udp")},
        {"TurnTcp", {.Between = Route::None}, Plain, Relay("turn:10.77.1.1:3478?transport=tcp")},
        {"TurnsToATlsOnlyRelay", {.Between = Route::None}, TlsOnly, Relay("turns:10.77.1.1:5349?transport=tcp")},
        {"RestCredential", {.Between = Route::None}, TurnRelay::Options{.Secret = Secret}, Rest()},
        {"PasswordWithDelimiters",
         {.Between = Route::None},
         TurnRelay::Options{.User = "dana", .Password = Awkward},
         Relay("turn:10.77.1.1:3478?transport=udp", "dana", Awkward)},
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
    const auto& servers = std::get<0>(GetParam()).IceServers;
    if (servers.find("turn") != std::string::npos)
        EXPECT_NE(_relay->Log().find("ALLOCATE processed, success"), std::string::npos) << _relay->Log();
    else if (servers.find("stun:") != std::string::npos)
        EXPECT_THAT(_player->Log(), ::testing::HasSubstr("answered first of 2"));
}

INSTANTIATE_TEST_SUITE_P(Lab, Across, ::testing::Combine(::testing::ValuesIn(Connections()), FarEnds()), CrossingName);

class UntrustedRelay : public LabCall, public ::testing::WithParamInterface<const char*> {
protected:
    UntrustedRelay()
        : LabCall({"UntrustedRelay",
                   {.Between = Route::None},
                   TurnRelay::Options{.Listen = TurnRelay::Listeners::TlsOnly, .TrustedCertificate = false},
                   Relay("turns:10.77.1.1:5349?transport=tcp")},
                  GetParam())
    {
    }
};

// A relay over TLS whose certificate no authority that the player trusts has signed is not used, and says why: with
// no other way across, the call ends as lost, and the relay gave nothing.
TEST_P(UntrustedRelay, IsRefusedByName)
{
    ExpectErrorsAbout("[Anam] the connection failed");
    ExpectErrorsAbout("the TURN relay turns:10.77.1.1:5349");
    StartCall("tablet");
    OpenIntroduction(Name);
    Do(R"(click #roleplay-start
          wait-log the TURN relay turns:10.77.1.1:5349
          wait text=The connection to the conversation was lost, so it ended.)");
    EXPECT_EQ(EndReason(), "CONNECTION_LOST");
    EXPECT_EQ(_relay->Log().find("ALLOCATE processed, success"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lab, UntrustedRelay, FarEnds(), FarEndName);

} // namespace
} // namespace ViviruZI::Testing
