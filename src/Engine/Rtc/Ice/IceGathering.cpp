#include "Engine/Rtc/Ice/IceGathering.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/Ice/IcePaths.h"
#include "Engine/Rtc/Ice/LocalAddresses.h"
#include "Engine/Rtc/Ice/NameLookup.h"
#include "Engine/Rtc/Ice/RelayTunnel.h"
#include "Engine/Rtc/Ice/StunProbe.h"

#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace ViviruZI::Engine {

namespace {

/// How long the STUN servers have to answer before the agent gathers: what a call waits at most before its offer.
constexpr std::chrono::milliseconds StunAnswerLimit{1000};

/// The stack makes its agent with regular nomination, and as the controlling side, which the offerer is, the agent
/// then nominates a pair only once one of them is host to host, or two have worked, or no check is left running.
/// Through a relay with no route between the ends that is when every check to the far end's own addresses has failed:
/// about 2 s of retransmissions, while the relayed pair worked after one round trip. With aggressive nomination (RFC
/// 5245 §8.1.1.2) every check of ours nominates its pair: the first that works carries the call, and one of higher
/// priority that works later takes its place. The agent takes its mode at construction only, which is the stack's;
/// but it reads the mode at each check, and there has been none yet, so the mode is set here as construction sets it.
bool NominateAggressively(GObject* agent)
{
    auto* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(agent), "nomination-mode");
    if (!spec || !G_IS_PARAM_SPEC_ENUM(spec))
        return false;
    const auto* aggressive = g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(spec)->enum_class, "aggressive");
    if (!aggressive)
        return false;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, spec->value_type);
    g_value_set_enum(&value, aggressive->value);
    G_OBJECT_CLASS(g_type_class_peek(spec->owner_type))->set_property(agent, spec->param_id, &value, spec);
    g_value_unset(&value);
    gint mode = -1;
    g_object_get(agent, "nomination-mode", &mode, nullptr);
    return mode == aggressive->value;
}

/// The agent's pace between two checks (RFC 8445's Ta), and the wait before its first: the least that RFC 8445 §14.2
/// allows, where the agent's own is 20 ms. A call has one component and few pairs, and its first check, once the
/// answer gives the far end's candidates, leaves that much sooner.
constexpr guint CheckPaceMs = 5;

/// The agent would otherwise announce itself to the local network over SSDP and ask its router to open ports (UPnP),
/// with a socket per address joined to the multicast group and a server listening for the router's replies. A call
/// needs none of it: its candidates come from its own addresses and the service's STUN and TURN servers. The agent
/// nominates with every check.
void SetUpAgent(GstElement* webrtc, const std::vector<std::string>& addresses)
{
    GObject* ice = nullptr;
    g_object_get(webrtc, "ice-agent", &ice, nullptr);
    if (!ice)
        return;
    // Told of one address, the agent gathers on those it is told of and no others.
    for (const auto& address : addresses) {
        gboolean added = false;
        g_signal_emit_by_name(ice, "add-local-ip-address", address.c_str(), &added);
        if (!added)
            Log::Warning(Logs::Plain, "the ICE agent would not gather on {}", address);
    }
    g_object_set(ice, "ice-tcp", false, nullptr);
    GObject* agent = nullptr;
    g_object_get(ice, "agent", &agent, nullptr);
    if (agent) {
        g_object_set(agent, "upnp", false, "stun-pacing-timer", CheckPaceMs, nullptr);
        if (!NominateAggressively(agent))
            Log::Warning(Logs::Plain, "the ICE agent nominates only once its checks are done: through a relay the "
                                      "call connects about 2 s later");
        g_object_unref(agent);
    }
    g_object_unref(ice);
}

bool IsReadable(int descriptor)
{
    pollfd wait{descriptor, POLLIN, 0};
    return poll(&wait, 1, 0) > 0;
}

/// Of the addresses that a name stands for, one that the agent can reach from its own.
const FoundAddress& PreferredAddress(const std::vector<FoundAddress>& found, bool ipv6Only)
{
    const auto family = ipv6Only ? AF_INET6 : AF_INET;
    const auto reachable = std::ranges::find_if(found, [&](const FoundAddress& one) { return one.Family() == family; });
    return reachable != found.end() ? *reachable : found.front();
}

} // namespace

IceGathering::IceGathering(GstElement* webrtc, const std::vector<IceServer>& servers, MainLoop::Poster mainThread)
    : _webrtc(GST_ELEMENT(gst_object_ref(webrtc)))
{
    const auto addresses = ChooseLocalAddresses(ListInterfaceAddresses());
    Log::Info(Logs::Plain, "ICE gathers on {}", fmt::join(addresses, ", "));
    SetUpAgent(webrtc, addresses);
    _paths = std::make_shared<IcePaths>(webrtc);
    _ipv6Only = std::ranges::none_of(addresses,
                                     [](const std::string& address) { return address.find(':') == std::string::npos; });

    std::vector<IceUrl> stun;
    std::vector<NamedRelay> namedRelays;
    for (const auto& server : servers) {
        for (const auto& url : server.Urls) {
            IceUrl parsed;
            try {
                parsed = IceUrl::Parse(url);
            } catch (const RtcError& error) {
                Note(fmt::format("the ICE server '{}' is not used: {}", url, error.what()));
                continue;
            }
            if (parsed.Server == IceUrl::Kind::Turn)
                AddRelay(server, url, _ipv6Only, namedRelays);
            else if (parsed.Secure)
                Note(fmt::format("the ICE server '{}' is not used: the agent asks STUN servers over UDP only", url));
            else
                stun.push_back(std::move(parsed));
        }
    }
    WatchUdpRelays();
    if (stun.size() == 1 && IsNumericAddress(stun.front().Host)) {
        g_object_set(webrtc, "stun-server", stun.front().StackUri({}, {}).c_str(), nullptr);
        stun.clear();
    }
    if (stun.empty() && namedRelays.empty()) {
        _stunChosen.TrySetResult();
        return;
    }
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        throw RtcError("the ICE servers could not be looked for");
    _stopRead = FileDescriptor(pipe[0]);
    _stopWrite = FileDescriptor(pipe[1]);
    _finding = std::thread([this, stun = std::move(stun), namedRelays = std::move(namedRelays),
                            mainThread = std::move(mainThread)]() mutable {
        FindServers(std::move(stun), std::move(namedRelays), std::move(mainThread));
    });
}

IceGathering::~IceGathering()
{
    g_signal_handlers_disconnect_by_data(_webrtc, this);
    _paths.reset();
    if (_finding.joinable()) {
        const char stop = 0;
        [[maybe_unused]] const auto written = write(_stopWrite.Get(), &stop, 1);
        _finding.join();
    }
    _tunnels.clear();
    gst_object_unref(_webrtc);
}

void IceGathering::AddRelay(const IceServer& server, const std::string& url, bool ipv6Only,
                            std::vector<NamedRelay>& named)
{
    auto relay = IceUrl::Parse(url);
    auto agentUrl = relay;
    if (relay.Over == IceUrl::Transport::Tcp) {
        // Over TCP the relay's answers pass through us, so that a refusal is named; over TLS the agent has no other
        // way.
        try {
            auto tunnel =
                std::make_unique<RelayTunnel>(relay, ipv6Only, [this, url](const RelayTunnel::Outcome& outcome) {
                    if (outcome.Usable) {
                        Log::Info(Logs::Plain, "the TURN relay {} {}", url, outcome.What);
                        std::lock_guard lock(_lock);
                        _tunnelled.push_back(url);
                    } else
                        Note(fmt::format("the TURN relay {} {}", url, outcome.What));
                });
            agentUrl = tunnel->AgentUrl();
            _tunnels.push_back(std::move(tunnel));
        } catch (const RtcError& error) {
            Note(fmt::format("the TURN relay {} is not used: {}", url, error.what()));
            return;
        }
    } else {
        _udpRelays.push_back(url);
        if (!IsNumericAddress(relay.Host)) {
            named.push_back(NamedRelay{url, std::move(relay), server.Username, server.Credential});
            return;
        }
    }
    GiveAgent(url, agentUrl, server.Username, server.Credential);
}

void IceGathering::GiveAgent(const std::string& url, const IceUrl& agentUrl, const std::string& username,
                             const std::string& credential)
{
    gboolean added = false;
    g_signal_emit_by_name(_webrtc, "add-turn-server", agentUrl.StackUri(username, credential).c_str(), &added);
    if (!added)
        Note(fmt::format("the TURN relay {} could not be added to the ICE agent", url));
}

void IceGathering::FindServers(std::vector<IceUrl> stun, std::vector<NamedRelay> relays, MainLoop::Poster mainThread)
{
    const auto deadline = std::chrono::steady_clock::now() + StunAnswerLimit;
    // The relays' names are looked up while the STUN servers are asked.
    std::vector<NameLookup> lookups;
    for (const auto& relay : relays)
        lookups.emplace_back(relay.Relay.Host, relay.Relay.Port, SOCK_DGRAM);
    if (!stun.empty())
        ChooseStunServer(stun);
    for (std::size_t at = 0; at < relays.size(); ++at) {
        const auto found = lookups[at].Wait(deadline, _stopRead.Get());
        if (found.What == NameLookup::Outcome::Stopped)
            break;
        if (found.What != NameLookup::Outcome::Found) {
            Note(fmt::format("the TURN relay {} is not used: {}", relays[at].Url,
                             DescribeLookupFailure(found, StunAnswerLimit)));
            continue;
        }
        auto agentUrl = relays[at].Relay;
        agentUrl.Host = PreferredAddress(found.Addresses, _ipv6Only).Numeric();
        GiveAgent(relays[at].Url, agentUrl, relays[at].Username, relays[at].Credential);
    }
    mainThread.Post([chosen = _stunChosen] { chosen.TrySetResult(); });
}

void IceGathering::ChooseStunServer(const std::vector<IceUrl>& servers)
{
    const int stop = _stopRead.Get();
    std::optional<IceUrl> chosen;
    if (servers.size() == 1) {
        // One server by its name: nothing to choose, only its address to find.
        auto found = NameLookup(servers.front().Host, servers.front().Port, SOCK_DGRAM)
                         .Wait(std::chrono::steady_clock::now() + StunAnswerLimit, stop);
        if (found.What == NameLookup::Outcome::Stopped)
            return;
        if (found.What != NameLookup::Outcome::Found) {
            Note(fmt::format("the STUN server {} is not used: {}", servers.front().HostAndPort(),
                             DescribeLookupFailure(found, StunAnswerLimit)));
            return;
        }
        chosen = servers.front();
        chosen->Host = PreferredAddress(found.Addresses, _ipv6Only).Numeric();
    } else {
        auto choice = FirstAnsweringStunServer(servers, StunAnswerLimit, stop);
        for (auto& problem : choice.PassedOver)
            Note(std::move(problem));
        if (!choice.Answering) {
            if (IsReadable(stop))
                return;
            std::vector<std::string> names;
            for (const auto& server : servers)
                names.push_back(server.HostAndPort());
            Note(fmt::format("no STUN server answered within {} ms: {}", StunAnswerLimit.count(),
                             fmt::join(names, ", ")));
            return;
        }
        Log::Info(Logs::Plain, "the STUN server {} answered first of {}", choice.Answering->HostAndPort(),
                  servers.size());
        chosen = std::move(choice.Answering);
    }
    // Straight to the agent: the stack would look the address up again on a thread of its own, and might gather
    // before it had.
    GObject* ice = nullptr;
    g_object_get(_webrtc, "ice-agent", &ice, nullptr);
    GObject* agent = nullptr;
    if (ice)
        g_object_get(ice, "agent", &agent, nullptr);
    if (agent) {
        g_object_set(agent, "stun-server", chosen->Host.c_str(), "stun-server-port", guint(chosen->Port), nullptr);
        g_object_unref(agent);
    }
    if (ice)
        g_object_unref(ice);
}

void IceGathering::WatchUdpRelays()
{
    if (_udpRelays.empty())
        return;
    g_signal_connect(_webrtc, "on-ice-candidate",
                     G_CALLBACK(+[](GstElement*, guint, gchar* candidate, IceGathering* self) {
                         if (candidate && std::string_view(candidate).find(" typ relay") != std::string_view::npos)
                             ++self->_relayedCandidates;
                     }),
                     this);
    g_signal_connect(_webrtc, "notify::ice-gathering-state",
                     G_CALLBACK(+[](GstElement*, GParamSpec*, IceGathering* self) { self->CheckUdpRelays(); }), this);
}

void IceGathering::CheckUdpRelays()
{
    GstWebRTCICEGatheringState state{};
    g_object_get(_webrtc, "ice-gathering-state", &state, nullptr);
    if (state != GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE || _udpRelaysChecked.exchange(true))
        return;
    // Those that came through the tunnels are not the UDP relays'.
    int tunnelled = 0;
    for (const auto& tunnel : _tunnels)
        tunnelled += tunnel->Allocations();
    if (_relayedCandidates <= tunnelled)
        Note(fmt::format("no TURN relay over UDP gave a relayed address ({}): each refused the allocation or did not "
                         "answer",
                         fmt::join(_udpRelays, ", ")));
}

void IceGathering::Note(std::string problem)
{
    Log::Warning(Logs::Plain, "{}", problem);
    std::lock_guard lock(_lock);
    _problems.push_back(std::move(problem));
}

std::vector<std::string> IceGathering::Problems() const
{
    std::lock_guard lock(_lock);
    return _problems;
}

std::vector<std::string> IceGathering::RelaysThatGaveAddresses() const
{
    std::vector<std::string> relays;
    int tunnelled = 0;
    for (const auto& tunnel : _tunnels)
        tunnelled += tunnel->Allocations();
    {
        std::lock_guard lock(_lock);
        for (const auto& url : _tunnelled)
            relays.push_back(fmt::format("the TURN relay {} gave a relayed address, but the call did not come up "
                                         "through it",
                                         url));
    }
    // Over UDP the agent speaks to the relays itself: which of them gave the relayed candidates is not seen.
    if (_relayedCandidates > tunnelled && _udpRelays.size() == 1)
        relays.push_back(fmt::format(
            "the TURN relay {} gave a relayed address, but the call did not come up through it", _udpRelays.front()));
    else if (_relayedCandidates > tunnelled && !_udpRelays.empty())
        relays.push_back(fmt::format("the TURN relays over UDP ({}) gave relayed addresses, but the call did not come "
                                     "up through them",
                                     fmt::join(_udpRelays, ", ")));
    return relays;
}

} // namespace ViviruZI::Engine
