#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"
#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/IceUrl.h"
#include "Engine/Rtc/RtcTypes.h"

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ViviruZI::Engine {

class IcePaths;
class RelayTunnel;

/// Where the ICE agent of one connection looks for candidates: host candidates on every address of the device
/// (`ChooseLocalAddresses`), server-reflexive ones from one STUN server that answers, and relayed ones from every
/// TURN relay, each "turn:" relay given to the agent as it is and each that speaks TCP or TLS through a
/// `RelayTunnel`. Nothing goes to the local network besides (no UPnP). The agent nominates the first pair that works,
/// as a relayed pair may be long before the pairs of higher priority have failed.
///
/// The servers' names are looked up here, within the second that the STUN servers have, and the agent is given their
/// addresses: it would look them up itself on a thread of its own, for as long as the resolver takes, and tell of a
/// name it could not find only on standard error.
///
/// What could not be used is logged as it is found, and kept (`Problems`) for a call that fails for it.
class IceGathering {
public:
    /// Sets up the agent of `webrtc`.
    IceGathering(GstElement* webrtc, const std::vector<IceServer>& servers, MainLoop::Poster mainThread);
    IceGathering(const IceGathering&) = delete;
    IceGathering& operator=(const IceGathering&) = delete;
    /// Stops the look-ups and the STUN servers' probe, and closes the tunnels.
    ~IceGathering();

    /// Once the agent has its STUN server: the agent is to gather only then. At once with one STUN server or none.
    Task<> StunChosen() const { return _stunChosen.GetTask(); }

    /// Why servers could not be used, in the order found; any thread.
    std::vector<std::string> Problems() const;
    /// For a call that did not come up: the relays that gave a relayed address all the same, each named, since they
    /// are where it would have gone. Any thread.
    std::vector<std::string> RelaysThatGaveAddresses() const;

    /// What keeps the media on a working path once the call is up, while the networks of either end change.
    const std::shared_ptr<IcePaths>& Paths() const { return _paths; }

private:
    /// A relay over UDP by its name, given to the agent once the name is found.
    struct NamedRelay {
        std::string Url;
        IceUrl Relay;
        std::string Username;
        std::string Credential;
    };

    /// A relay over UDP by its name waits in `named` for its address.
    void AddRelay(const IceServer& server, const std::string& url, bool ipv6Only, std::vector<NamedRelay>& named);
    /// Off the main thread: the names looked up, the agent given its STUN server and its relays over UDP.
    void FindServers(std::vector<IceUrl> stun, std::vector<NamedRelay> relays, MainLoop::Poster mainThread);
    void ChooseStunServer(const std::vector<IceUrl>& servers);
    void FindRelays(const std::vector<NamedRelay>& relays, std::chrono::steady_clock::time_point deadline);
    void GiveAgent(const std::string& url, const IceUrl& agentUrl, const std::string& username,
                   const std::string& credential);
    void Note(std::string problem);
    /// Once gathering is complete: a relay over UDP that refused its allocation is seen only in the relayed
    /// candidate that it did not give.
    void WatchUdpRelays();
    void CheckUdpRelays();

    GstElement* _webrtc;
    TaskCompletionSource<void> _stunChosen;
    /// Readable once the gathering is torn down: what looks up or probes gives up.
    FileDescriptor _stopRead;
    FileDescriptor _stopWrite;
    std::thread _finding;
    std::vector<std::unique_ptr<RelayTunnel>> _tunnels;
    bool _ipv6Only = false;
    std::shared_ptr<IcePaths> _paths;
    std::vector<std::string> _udpRelays;
    std::atomic<int> _relayedCandidates = 0;
    std::atomic<bool> _udpRelaysChecked = false;
    mutable std::mutex _lock;
    std::vector<std::string> _problems;  // guarded by _lock
    std::vector<std::string> _tunnelled; // guarded by _lock: the relays over TCP or TLS that gave an allocation
};

} // namespace ViviruZI::Engine
