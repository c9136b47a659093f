#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"
#include "Engine/Rtc/Ice/IceUrl.h"
#include "Engine/Rtc/RtcTypes.h"

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ViviruZI::Engine {

class RelayTunnel;

/// Where the ICE agent of one connection looks for candidates: host candidates on every address of the device
/// (`ChooseLocalAddresses`), server-reflexive ones from one STUN server that answers, and relayed ones from every
/// TURN relay, each "turn:" relay given to the agent as it is and each that speaks TCP or TLS through a
/// `RelayTunnel`. Nothing goes to the local network besides (no UPnP). The agent nominates the first pair that works,
/// as a relayed pair may be long before the pairs of higher priority have failed.
///
/// What could not be used is logged as it is found, and kept (`Problems`) for a call that fails for it.
class IceGathering {
public:
    /// Sets up the agent of `webrtc`.
    IceGathering(GstElement* webrtc, const std::vector<IceServer>& servers, MainLoop::Poster mainThread);
    IceGathering(const IceGathering&) = delete;
    IceGathering& operator=(const IceGathering&) = delete;
    /// Closes the tunnels and waits for the STUN servers' answers, up to their limit.
    ~IceGathering();

    /// Once the agent has its STUN server: the agent is to gather only then. At once with one STUN server or none.
    Task<> StunChosen() const { return _stunChosen.GetTask(); }

    /// Why servers could not be used, in the order found; any thread.
    std::vector<std::string> Problems() const;

private:
    void AddRelay(const IceServer& server, const std::string& url, bool ipv6Only);
    void ChooseStunServer(std::vector<IceUrl> servers, MainLoop::Poster mainThread);
    void Note(std::string problem);
    /// Once gathering is complete: a relay over UDP that refused its allocation is seen only in the relayed
    /// candidate that it did not give.
    void WatchUdpRelays();
    void CheckUdpRelays();

    GstElement* _webrtc;
    TaskCompletionSource<void> _stunChosen;
    std::thread _stunProbe;
    std::vector<std::unique_ptr<RelayTunnel>> _tunnels;
    std::vector<std::string> _udpRelays;
    std::atomic<int> _relayedCandidates = 0;
    std::atomic<bool> _udpRelaysChecked = false;
    mutable std::mutex _lock;
    std::vector<std::string> _problems; // guarded by _lock
};

} // namespace ViviruZI::Engine
