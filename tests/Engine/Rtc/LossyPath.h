#pragma once

#include "Engine/Rtc/RtcTypes.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace ViviruZI::Engine::Testing {

/// A path between two peers on this machine that loses what a rule says. Each end's candidates are rewritten to name a
/// socket of the path instead, which hands each datagram on from the stand-in of its sender, so that both ends see
/// only the path.
class LossyPath {
public:
    /// A datagram on its way, and whether it goes to the calling end; true drops it. On the path's thread.
    using Rule = std::function<bool(bool toCaller, std::span<const std::uint8_t> datagram)>;

    explicit LossyPath(Rule rule);
    LossyPath(const LossyPath&) = delete;
    LossyPath& operator=(const LossyPath&) = delete;
    ~LossyPath();

    /// A candidate of one end, as the other end is to be told of it; none for one that the path cannot carry (other
    /// than UDP over IPv4), which the other end is not to be told of, or the two would meet beside the path.
    std::optional<IceCandidate> Through(const IceCandidate& candidate, bool ofCaller);

    /// The RTP payload type of a datagram, or -1 for anything else (STUN, DTLS, RTCP).
    static int PayloadType(std::span<const std::uint8_t> datagram);
    /// The RTCP packet type of the first packet of a datagram, or -1.
    static int ReportType(std::span<const std::uint8_t> datagram);

private:
    struct StandIn {
        int Socket;
        bool OfCaller;
    };

    /// With the lock held: the stand-in of a real address, made on first use.
    StandIn& StandInOf(const sockaddr_in& real, bool ofCaller);
    void Run();

    Rule _rule;
    std::mutex _lock;
    std::map<std::uint16_t, StandIn> _standIns; // guarded by _lock; by the real port
    std::map<int, sockaddr_in> _realOf;         // guarded by _lock; by the stand-in's socket
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

} // namespace ViviruZI::Engine::Testing
