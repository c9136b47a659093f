#include "Engine/Rtc/Ice/IcePaths.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Rtc/Ice/AddressWatch.h"
#include "Engine/Rtc/Ice/LocalAddresses.h"
#include "Engine/Rtc/RtcTypes.h"

#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>
#include <nice/agent.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace ViviruZI::Engine {

// The connection owns its element and its agent, and the agent its thread: this holds neither, so that the connection
// is torn down whole while a job here still waits. `Agent` is the agent's while `AgentLives` gives it, and a job runs
// only with it held.
struct IcePaths::State {
    State(GstElement* webrtc, NiceAgent* agent) : Agent(agent)
    {
        g_weak_ref_init(&WebRtc, webrtc);
        g_weak_ref_init(&AgentLives, agent);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State()
    {
        g_weak_ref_clear(&WebRtc);
        g_weak_ref_clear(&AgentLives);
    }

    GWeakRef WebRtc;
    GWeakRef AgentLives;
    NiceAgent* const Agent;
    std::atomic<bool> Stopped = false;
    /// Our voice's last sequence number sent, and the highest that the far end reported, as 16 bits; the latter with
    /// a bit above them once there is one.
    std::atomic<std::uint32_t> Sent = 0;
    std::atomic<std::uint32_t> Reached = 0;
    std::atomic<std::uint64_t> Moves = 0;
    std::vector<gulong> Handlers;
    mutable std::mutex Lock;
    guint Stream = 0;    // guarded by Lock
    guint Component = 0; // guarded by Lock
    std::string Path;    // guarded by Lock
};

namespace {

using State = IcePaths::State;
using Shared = std::shared_ptr<State>;

/// How long the agent's check of a far end's new address has before the media follow it.
constexpr guint FollowAfterMilliseconds = 500;

std::string Text(const sockaddr* address)
{
    char host[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
        return fmt::format("{}:{}", host, ntohs(v4->sin_port));
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
    return fmt::format("[{}]:{}", host, ntohs(v6->sin6_port));
}

std::string HostOf(const sockaddr* address)
{
    char host[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, host, sizeof host);
    else
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, host, sizeof host);
    return host;
}

std::string Text(const NiceAddress& address)
{
    sockaddr_storage native{};
    nice_address_copy_to_sockaddr(&address, reinterpret_cast<sockaddr*>(&native));
    return Text(reinterpret_cast<const sockaddr*>(&native));
}

bool IsIpv6(const std::string& address)
{
    return address.find(':') != std::string::npos;
}

/// A job on the agent's thread, with the state kept alive for it, while the agent lives.
void OnAgentThread(const Shared& state, guint delayMilliseconds, std::function<void(State&)> job)
{
    struct Job {
        Shared Held;
        std::function<void(State&)> Work;
    };
    auto* agent = g_weak_ref_get(&state->AgentLives);
    if (!agent)
        return;
    GMainContext* context = nullptr;
    g_object_get(agent, "main-context", &context, nullptr);
    auto* source = delayMilliseconds ? g_timeout_source_new(delayMilliseconds) : g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer data) {
            auto* job = static_cast<Job*>(data);
            auto* held = g_weak_ref_get(&job->Held->AgentLives);
            if (held && !job->Held->Stopped)
                job->Work(*job->Held);
            if (held)
                g_object_unref(held);
            return G_SOURCE_REMOVE;
        },
        new Job{state, std::move(job)}, [](gpointer data) { delete static_cast<Job*>(data); });
    g_source_attach(source, context ? context : g_main_context_default());
    g_source_unref(source);
    g_object_unref(agent);
}

std::optional<sockaddr_storage> SelectedRemote(State& state, guint stream, guint component)
{
    NiceCandidate* local = nullptr;
    NiceCandidate* remote = nullptr;
    if (!nice_agent_get_selected_pair(state.Agent, stream, component, &local, &remote) || !remote)
        return std::nullopt;
    sockaddr_storage native{};
    nice_address_copy_to_sockaddr(&remote->addr, reinterpret_cast<sockaddr*>(&native));
    return native;
}

/// The device's address that the system would send from towards `remote`, if it is among `current`.
std::optional<std::string> SourceTowards(const sockaddr_storage& remote, const std::vector<std::string>& current)
{
    const int probe = socket(remote.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return std::nullopt;
    std::optional<std::string> found;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    const auto size = remote.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    if (connect(probe, reinterpret_cast<const sockaddr*>(&remote), socklen_t(size)) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        const auto host = HostOf(reinterpret_cast<const sockaddr*>(&local));
        if (std::ranges::find(current, host) != current.end())
            found = host;
    }
    close(probe);
    return found;
}

/// Puts a socket bound to `address` under the file descriptor of one that the agent holds, with the agent's own
/// options, on the same port where it is free: the agent, which knows the socket only by its descriptor, goes on
/// sending and receiving on it from the new address. What it is now bound to, or none.
std::optional<std::string> MoveSocket(int descriptor, const sockaddr_storage& was, const std::string& address)
{
    sockaddr_storage to{};
    socklen_t size = 0;
    if (was.ss_family == AF_INET) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(to);
        v4.sin_family = AF_INET;
        v4.sin_port = reinterpret_cast<const sockaddr_in&>(was).sin_port;
        inet_pton(AF_INET, address.c_str(), &v4.sin_addr);
        size = sizeof v4;
    } else {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(to);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = reinterpret_cast<const sockaddr_in6&>(was).sin6_port;
        inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr);
        size = sizeof v6;
    }
    const int moved = socket(was.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (moved < 0)
        return std::nullopt;
    // An IPv6 address that has just come is tentative until the network has found no other holder of it: bound
    // already, the socket sends once it may.
    const int on = 1;
    if (was.ss_family == AF_INET)
        setsockopt(moved, IPPROTO_IP, IP_FREEBIND, &on, sizeof on);
    else
        setsockopt(moved, IPPROTO_IPV6, IPV6_FREEBIND, &on, sizeof on);
    for (const int option : {SO_RCVBUF, SO_SNDBUF}) {
        int bytes = 0;
        socklen_t length = sizeof bytes;
        // The system reports twice what was asked, for its own bookkeeping.
        if (getsockopt(descriptor, SOL_SOCKET, option, &bytes, &length) == 0 && bytes > 0) {
            bytes /= 2;
            setsockopt(moved, SOL_SOCKET, option, &bytes, sizeof bytes);
        }
    }
    const auto [level, option] =
        was.ss_family == AF_INET ? std::pair{IPPROTO_IP, IP_TOS} : std::pair{IPPROTO_IPV6, IPV6_TCLASS};
    int traffic = 0;
    socklen_t length = sizeof traffic;
    if (getsockopt(descriptor, level, option, &traffic, &length) == 0 && traffic)
        setsockopt(moved, level, option, &traffic, sizeof traffic);
    bool bound = bind(moved, reinterpret_cast<const sockaddr*>(&to), size) == 0;
    if (!bound && errno == EADDRINUSE) {
        reinterpret_cast<sockaddr_in&>(to).sin_port = 0; // the same place in both families
        bound = bind(moved, reinterpret_cast<const sockaddr*>(&to), size) == 0;
    }
    const int old = bound ? dup(descriptor) : -1;
    std::optional<std::string> result;
    sockaddr_storage now{};
    socklen_t nowLength = sizeof now;
    if (old >= 0 && dup3(moved, descriptor, O_CLOEXEC) >= 0 &&
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&now), &nowLength) == 0) {
        result = Text(reinterpret_cast<const sockaddr*>(&now));
        // The thread that reads the agent's sockets may be asleep in a poll that still waits on the old one, and would
        // stay so. Shut, the old one wakes it; and with a datagram already waiting on the new one (a byte that the
        // agent drops as coming from nobody it knows) it leaves that poll and waits on the new one from then on.
        if (const int poke = socket(now.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0); poke >= 0) {
            const char nothing = 0;
            sendto(poke, &nothing, 1, 0, reinterpret_cast<const sockaddr*>(&now), nowLength);
            close(poke);
        }
        shutdown(old, SHUT_RDWR);
    }
    if (old >= 0)
        close(old);
    close(moved);
    return result;
}

/// The far end's user fragment and password, from its description: the agent keeps them but gives them to nobody.
std::optional<std::pair<std::string, std::string>> FarEndCredentials(GWeakRef& element)
{
    auto* webrtc = g_weak_ref_get(&element);
    if (!webrtc)
        return std::nullopt;
    GstWebRTCSessionDescription* description = nullptr;
    g_object_get(webrtc, "current-remote-description", &description, nullptr);
    g_object_unref(webrtc);
    if (!description)
        return std::nullopt;
    const auto* sdp = description->sdp;
    const char* user = gst_sdp_message_get_attribute_val(sdp, "ice-ufrag");
    const char* password = gst_sdp_message_get_attribute_val(sdp, "ice-pwd");
    if ((!user || !password) && gst_sdp_message_medias_len(sdp) > 0) {
        const auto* media = gst_sdp_message_get_media(sdp, 0);
        user = gst_sdp_media_get_attribute_val(media, "ice-ufrag");
        password = gst_sdp_media_get_attribute_val(media, "ice-pwd");
    }
    std::optional<std::pair<std::string, std::string>> found;
    if (user && password)
        found.emplace(user, password);
    gst_webrtc_session_description_free(description);
    return found;
}

/// The agent checks every pair again, under the credentials that both ends already have: an ICE restart that only
/// this side knows of. The pair that carries the media goes on carrying them until another is nominated.
void CheckAgain(State& state, guint stream, guint component)
{
    const auto farEnd = FarEndCredentials(state.WebRtc);
    if (!farEnd) {
        Log::Warning(Logs::Plain, "ICE: the far end's description gives no credentials, and nothing is checked again");
        return;
    }
    gchar* user = nullptr;
    gchar* password = nullptr;
    if (!nice_agent_get_local_credentials(state.Agent, stream, &user, &password)) {
        Log::Warning(Logs::Plain, "ICE: the agent gave no credentials of its own, and checks nothing again");
        return;
    }
    GSList* remotes = nice_agent_get_remote_candidates(state.Agent, stream, component);
    // Learnt from the far end's checks, not given: told again, they are told as addresses of the far end's.
    for (auto* item = remotes; item; item = item->next) {
        auto* candidate = static_cast<NiceCandidate*>(item->data);
        if (candidate->type == NICE_CANDIDATE_TYPE_PEER_REFLEXIVE)
            candidate->type = NICE_CANDIDATE_TYPE_HOST;
    }
    const bool restarted =
        nice_agent_restart_stream(state.Agent, stream) &&
        nice_agent_set_local_credentials(state.Agent, stream, user, password) &&
        nice_agent_set_remote_credentials(state.Agent, stream, farEnd->first.c_str(), farEnd->second.c_str());
    const int told = restarted ? nice_agent_set_remote_candidates(state.Agent, stream, component, remotes) : 0;
    if (restarted && told > 0) {
        ++state.Moves;
        Log::Info(Logs::Plain, "ICE: the agent checks the far end's {} addresses again from the device's own", told);
    } else {
        Log::Warning(Logs::Plain, "ICE: the agent would not check the far end again");
    }
    g_slist_free_full(remotes, [](gpointer candidate) { nice_candidate_free(static_cast<NiceCandidate*>(candidate)); });
    g_free(user);
    g_free(password);
}

void FollowDevice(State& state, std::vector<std::string> current)
{
    guint stream = 0;
    guint component = 0;
    {
        std::lock_guard lock(state.Lock);
        stream = state.Stream;
        component = state.Component;
    }
    if (!stream)
        return;
    // With nothing but loopback up the device is off every network: there is nowhere to move to yet.
    if (current == std::vector<std::string>{"127.0.0.1"}) {
        Log::Info(Logs::Plain, "ICE: the device has no address: the call waits for one");
        return;
    }
    const auto remote = SelectedRemote(state, stream, component);
    bool moved = false;
    GPtrArray* sockets = nice_agent_get_sockets(state.Agent, stream, component);
    for (guint at = 0; sockets && at < sockets->len; ++at) {
        auto* socket = static_cast<GSocket*>(g_ptr_array_index(sockets, at));
        if (g_socket_get_socket_type(socket) != G_SOCKET_TYPE_DATAGRAM)
            continue;
        const int descriptor = g_socket_get_fd(socket);
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &length) != 0 ||
            (bound.ss_family != AF_INET && bound.ss_family != AF_INET6))
            continue;
        const auto host = HostOf(reinterpret_cast<const sockaddr*>(&bound));
        if (std::ranges::find(current, host) != current.end() || host == "127.0.0.1" || host == "::1")
            continue;
        const bool ipv6 = bound.ss_family == AF_INET6;
        const auto was = Text(reinterpret_cast<const sockaddr*>(&bound));
        std::optional<std::string> replacement;
        if (remote && remote->ss_family == bound.ss_family) {
            // Checks sent before a route to the far end is there would fail at once, and the agent with them: the
            // socket waits for the route, whose coming is a change too.
            replacement = SourceTowards(*remote, current);
            if (!replacement) {
                Log::Info(Logs::Plain, "ICE: the device's address {} has gone, and no route to the far end has come",
                          was);
                continue;
            }
        } else {
            const auto same = std::ranges::find_if(current, [&](const std::string& a) { return IsIpv6(a) == ipv6; });
            if (same != current.end())
                replacement = *same;
        }
        if (!replacement) {
            Log::Info(Logs::Plain, "ICE: the device's address {} has gone, and none of its kind has come", was);
            continue;
        }
        if (const auto now = MoveSocket(descriptor, bound, *replacement)) {
            moved = true;
            Log::Info(Logs::Plain, "ICE: the device's address {} has gone: the agent's socket there sends from {} now",
                      was, *now);
        } else {
            Log::Warning(Logs::Plain, "ICE: the agent's socket on {} could not move to {}: {}", was, *replacement,
                         std::strerror(errno));
        }
    }
    if (sockets)
        g_ptr_array_unref(sockets);
    // The pair that carries the media may be on an address that went with no other of its kind to take its place, while
    // another address still leads to the far end.
    bool carrierGone = false;
    if (auto* selected = nice_agent_get_selected_socket(state.Agent, stream, component)) {
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        carrierGone = getsockname(g_socket_get_fd(selected), reinterpret_cast<sockaddr*>(&bound), &length) == 0 &&
                      std::ranges::find(current, HostOf(reinterpret_cast<const sockaddr*>(&bound))) == current.end();
        g_object_unref(selected);
    }
    if (moved || (carrierGone && remote && SourceTowards(*remote, current)))
        CheckAgain(state, stream, component);
}

constexpr std::uint32_t HasReached = 1u << 16;

/// Whether the far end has reported our packet of sequence number `sent`, or a later one, arriving.
bool Reached(const State& state, std::uint32_t sent)
{
    const auto reached = state.Reached.load();
    return (reached & HasReached) && static_cast<std::int16_t>(std::uint16_t(reached) - std::uint16_t(sent)) >= 0;
}

void Follow(State& state, NiceCandidate* candidate, std::uint32_t sentThen)
{
    const auto where = Text(candidate->addr);
    if (Reached(state, sentThen)) {
        Log::Info(Logs::Plain, "ICE: the far end checks from {} too, and our media reach it where they go", where);
        return;
    }
    NiceCandidate* local = nullptr;
    NiceCandidate* remote = nullptr;
    if (!nice_agent_get_selected_pair(state.Agent, candidate->stream_id, candidate->component_id, &local, &remote) ||
        !local || !remote || Text(remote->addr) == where)
        return;
    if (local->type == NICE_CANDIDATE_TYPE_RELAYED) {
        Log::Info(Logs::Plain, "ICE: the far end checks from {} too; the media stay on the relay", where);
        return;
    }
    if (nice_agent_set_selected_remote_candidate(state.Agent, candidate->stream_id, candidate->component_id,
                                                 candidate)) {
        ++state.Moves;
        Log::Info(Logs::Plain, "ICE: the far end's checks come from {}, where it never said it was: the media follow",
                  where);
    } else {
        Log::Warning(Logs::Plain, "ICE: the far end's checks come from {}, but the agent has no pair to it", where);
    }
}

void OnSelectedPair(NiceAgent*, guint stream, guint component, NiceCandidate* local, NiceCandidate* remote,
                    gpointer data)
{
    auto& state = **static_cast<Shared*>(data);
    const auto path = fmt::format("{} to {}", Text(local->addr), Text(remote->addr));
    {
        std::lock_guard lock(state.Lock);
        state.Stream = stream;
        state.Component = component;
        if (state.Path == path)
            return;
        state.Path = path;
    }
    Log::Info(Logs::Plain, "ICE: the media go from {}", path);
}

void OnRemoteCandidate(NiceAgent*, NiceCandidate* candidate, gpointer data)
{
    const auto& state = *static_cast<Shared*>(data);
    if (candidate->type != NICE_CANDIDATE_TYPE_PEER_REFLEXIVE)
        return;
    {
        std::lock_guard lock(state->Lock);
        if (!state->Stream)
            return;
    }
    std::shared_ptr<NiceCandidate> learnt(nice_candidate_copy(candidate), nice_candidate_free);
    OnAgentThread(state, FollowAfterMilliseconds,
                  [learnt, sent = state->Sent.load()](State& held) { Follow(held, learnt.get(), sent); });
}

template <typename Handler>
gulong Connect(const Shared& state, const char* signal, Handler handler)
{
    return g_signal_connect_data(
        state->Agent, signal, G_CALLBACK(handler), new Shared(state),
        [](gpointer data, GClosure*) { delete static_cast<Shared*>(data); }, GConnectFlags{});
}

} // namespace

IcePaths::IcePaths(GstElement* webrtc)
{
    GObject* ice = nullptr;
    g_object_get(webrtc, "ice-agent", &ice, nullptr);
    NiceAgent* agent = nullptr;
    if (ice) {
        g_object_get(ice, "agent", &agent, nullptr);
        g_object_unref(ice);
    }
    if (!agent)
        return;
    _state = std::make_shared<State>(webrtc, agent);
    g_object_unref(agent);
    _state->Handlers = {Connect(_state, "new-selected-pair-full", OnSelectedPair),
                        Connect(_state, "new-remote-candidate-full", OnRemoteCandidate)};
    try {
        _watch = std::make_unique<AddressWatch>([state = _state] {
            auto current = ChooseLocalAddresses(ListInterfaceAddresses());
            Log::Info(Logs::Plain, "ICE: the device's addresses changed: {}", fmt::join(current, ", "));
            OnAgentThread(state, 0, [current = std::move(current)](State& held) { FollowDevice(held, current); });
        });
    } catch (const RtcError& error) {
        Log::Warning(Logs::Plain, "the call cannot follow a change of the device's addresses: {}", error.what());
    }
}

IcePaths::~IcePaths()
{
    _watch.reset();
    if (!_state)
        return;
    _state->Stopped = true;
    if (auto* agent = g_weak_ref_get(&_state->AgentLives)) {
        for (const auto handler : _state->Handlers)
            g_signal_handler_disconnect(agent, handler);
        g_object_unref(agent);
    }
}

void IcePaths::OursSent(std::uint16_t sequence)
{
    if (_state)
        _state->Sent = sequence;
}

void IcePaths::OursReached(std::uint16_t sequence)
{
    if (_state)
        _state->Reached = HasReached | sequence;
}

std::uint64_t IcePaths::Moves() const
{
    return _state ? _state->Moves.load() : 0;
}

std::string IcePaths::Path() const
{
    if (!_state)
        return {};
    std::lock_guard lock(_state->Lock);
    return _state->Path;
}

} // namespace ViviruZI::Engine
