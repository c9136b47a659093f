#include "Core/Support/NetworkLab.h"
#include "Core/Support/TestLoop.h"
#include "Core/Support/TurnRelay.h"
#include "Engine/Rtc/PeerConnection.h"
#include "Engine/Support/Negotiation.h"
#include "Engine/Support/StunResponder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace ViviruZI::Engine {
namespace {

using Testing::NetworkLab;
using Testing::TestLoop;
using Testing::TurnRelay;

/// Two peers of ours across the lab: the caller in near, as the trainee's device, and the callee in far. Each is made
/// inside its namespace, so that its threads and sockets are there.
struct LabCall {
    TestLoop Loop;
    std::shared_ptr<PeerConnection> Caller;
    std::shared_ptr<PeerConnection> Callee;
    std::vector<std::string> Offered;
    Subscriptions Wiring;

    LabCall(const NetworkLab& lab, const std::vector<IceServer>& servers)
    {
        {
            const NetworkLab::Inside near(lab.Near());
            Caller = PeerConnection::Create(servers);
            Caller->CreateDataChannel("session", true);
        }
        {
            const NetworkLab::Inside far(lab.Far());
            Callee = PeerConnection::Create({});
        }
        Wiring += Caller->LocalCandidate.Subscribe([this](IceCandidate candidate) {
            Offered.push_back(candidate.Candidate);
            Callee->AddRemoteCandidate(candidate);
        });
        Wiring +=
            Callee->LocalCandidate.Subscribe([this](IceCandidate candidate) { Caller->AddRemoteCandidate(candidate); });
    }

    /// Offers and answers; whether the caller is connected within the limit from the answer.
    bool Connect(std::chrono::seconds limit)
    {
        Testing::Negotiate(Loop, *Caller, *Callee);
        const auto answered = std::chrono::steady_clock::now();
        while (Caller->State() != PeerState::Connected && std::chrono::steady_clock::now() - answered < limit) {
            Loop.RunUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Caller->State() == PeerState::Connected;
    }

    bool Offers(std::string_view what) const
    {
        return std::ranges::any_of(
            Offered, [&](const std::string& candidate) { return candidate.find(what) != std::string::npos; });
    }
};

struct Path {
    const char* Name;
    NetworkLab::Route Route;
    NetworkLab::Family Families;
    std::optional<TurnRelay::Listeners> Relay;
    /// The relay's REST secret, for credentials of the form that services hand out.
    std::optional<std::string> Secret;
    std::vector<std::string> Urls;
    /// A candidate that the caller must offer, such as " typ srflx".
    const char* Offers;
};

/// The call connects on every path a device may be on: a direct route, behind a NAT with a STUN server, IPv6 only,
/// and, with no route at all, through a relay over UDP, TCP and TLS, with the credentials of a TURN REST service.
TEST(IceLabTests, TheCallConnectsDirectlyBehindANatOnIpv6AndThroughEveryKindOfRelay)
{
    if (auto why = TurnRelay::Unavailable())
        GTEST_SKIP() << *why;
    using enum NetworkLab::Route;
    using enum NetworkLab::Family;
    const Path paths[] = {
        {"a direct route", Direct, Both, std::nullopt, std::nullopt, {}, " 10.77.1.2 "},
        // Of two STUN servers, the one that answers.
        {"behind a NAT, with STUN",
         Masquerade,
         Both,
         std::nullopt,
         std::nullopt,
         {"stun:10.77.2.2:3479", "stun:10.77.2.2"},
         " 10.77.2.1 "},
        {"IPv6 only", Direct, Ipv6, std::nullopt, std::nullopt, {}, " fd77:1::2 "},
        {"a relay over UDP", None, Both, TurnRelay::Listeners::Plain, std::nullopt, {"turn:10.77.1.1"}, " typ relay "},
        {"a relay over TCP",
         None,
         Both,
         TurnRelay::Listeners::Plain,
         std::nullopt,
         {"turn:10.77.1.1:3478?transport=tcp"},
         " typ relay "},
        {"a relay over TLS only",
         None,
         Both,
         TurnRelay::Listeners::TlsOnly,
         std::nullopt,
         {"turns:10.77.1.1"},
         " typ relay "},
        {"a relay with a REST credential",
         None,
         Both,
         TurnRelay::Listeners::Plain,
         "lab-secret",
         {"turn:10.77.1.1?transport=udp"},
         " typ relay "},
    };
    for (const auto& path : paths) {
        NetworkLab lab({path.Route, path.Families});
        // A STUN server in far, which sees near behind the router's NAT.
        std::optional<Testing::StunResponder> stun;
        if (std::ranges::any_of(path.Urls, [](const std::string& url) { return url.starts_with("stun:"); })) {
            const NetworkLab::Inside far(lab.Far());
            stun.emplace(NetworkLab::FarAddress, 3478);
        }
        std::optional<TurnRelay> relay;
        IceServer server{path.Urls, "trainee", "relay-password"};
        if (path.Relay) {
            TurnRelay::Options options{.Listen = *path.Relay};
            options.Secret = path.Secret;
            relay.emplace(lab, options);
            if (path.Secret)
                std::tie(server.Username, server.Credential) = TurnRelay::RestCredential(*path.Secret, "trainee");
        }
        LabCall call(lab, path.Urls.empty() ? std::vector<IceServer>{} : std::vector<IceServer>{server});
        EXPECT_TRUE(call.Connect(std::chrono::seconds(10))) << path.Name;
        EXPECT_TRUE(call.Offers(path.Offers)) << path.Name << ": " << testing::PrintToString(call.Offered);
        EXPECT_FALSE(call.Offers(" 127.0.0.1 ")) << path.Name;
        EXPECT_THAT(call.Caller->IceProblems(), testing::IsEmpty()) << path.Name;
    }
}

/// A relay that speaks TLS with a certificate from an authority that nobody trusts is refused, named with its reason,
/// and the call, which has no other way, does not connect.
TEST(IceLabTests, ARelayWhoseCertificateNobodyTrustsIsRefusedByName)
{
    if (auto why = TurnRelay::Unavailable())
        GTEST_SKIP() << *why;
    NetworkLab lab({NetworkLab::Route::None, NetworkLab::Family::Both});
    TurnRelay relay(lab, {.Listen = TurnRelay::Listeners::TlsOnly, .TrustedCertificate = false});
    LabCall call(lab, {{{"turns:10.77.1.1"}, "trainee", "relay-password"}});
    EXPECT_FALSE(call.Connect(std::chrono::seconds(5)));
    EXPECT_FALSE(call.Offers(" typ relay "));
    EXPECT_THAT(call.Caller->IceProblems(),
                testing::Contains("the TURN relay turns:10.77.1.1 could not be used: The server's certificate was "
                                  "refused: no authority that this device trusts has signed it"));
    EXPECT_THAT(relay.Log(), testing::Not(testing::HasSubstr("trainee")));
}

/// A relay that gives its allocations but will not relay to the far end fails the call: over TCP its refusal is read
/// on the way, over UDP the relay is named as the one that gave the addresses through which nothing came up.
TEST(IceLabTests, ARelayThatWillNotRelayToTheFarEndIsNamedWhenTheCallFails)
{
    if (auto why = TurnRelay::Unavailable())
        GTEST_SKIP() << *why;
    const std::pair<const char*, const char*> cases[] = {
        {"turn:10.77.1.1?transport=tcp", "refused to relay to the far end: 403"},
        {"turn:10.77.1.1", nullptr},
    };
    for (const auto& [url, refusal] : cases) {
        NetworkLab lab({NetworkLab::Route::None, NetworkLab::Family::Ipv4});
        TurnRelay relay(lab, {.DeniedPeers = {"10.77.2.0-10.77.2.255"}});
        LabCall call(lab, {{{url}, "trainee", "relay-password"}});
        EXPECT_FALSE(call.Connect(std::chrono::seconds(5))) << url;
        EXPECT_TRUE(call.Offers(" typ relay ")) << url;
        const auto problems = call.Caller->IceProblems();
        if (refusal)
            EXPECT_THAT(problems,
                        testing::Contains(testing::StartsWith(fmt::format("the TURN relay {} {}", url, refusal))));
        EXPECT_THAT(problems,
                    testing::Contains(fmt::format(
                        "the TURN relay {} gave a relayed address, but the call did not come up through it", url)));
    }
}

} // namespace
} // namespace ViviruZI::Engine
