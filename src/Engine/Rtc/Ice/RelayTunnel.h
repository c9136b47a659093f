#pragma once

#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/IceUrl.h"
#include "Engine/Rtc/Ice/NameLookup.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ViviruZI::Engine {

/// A TURN relay over TCP that the ICE agent reaches through us: the tunnel listens on loopback, and carries each
/// connection that the agent opens there to the relay. To a "turns:" relay it speaks TLS (RFC 8656 §3.1), which the
/// agent cannot, with the relay's certificate checked against the authorities this device trusts. On the way it
/// reads the relay's answers to the agent's allocation, so that a relay that refuses is named.
///
/// Its threads are its own; `Report` is called on them.
class RelayTunnel {
public:
    /// What happened to the relay, for the log: "gave a relayed address", or why it could not be used.
    struct Outcome {
        bool Usable = false;
        std::string What;
    };

    /// Listens on 127.0.0.1, or on ::1 for an agent that has only IPv6 addresses. Throws `RtcError` when it cannot.
    /// The relay's name is looked up for each connection, within the time that the relay has to take it.
    RelayTunnel(IceUrl relay, bool ipv6, std::function<void(const Outcome&)> report,
                NameLookup::Resolver resolver = NameLookup::SystemResolver);
    RelayTunnel(const RelayTunnel&) = delete;
    RelayTunnel& operator=(const RelayTunnel&) = delete;
    /// Closes every connection and waits for its threads, which give up any look-up, connection or handshake at once.
    ~RelayTunnel();

    /// Where the agent is to find the relay: a plain TURN/TCP address on loopback.
    IceUrl AgentUrl() const;
    /// How many of the agent's connections the relay gave an allocation, each of them a relayed candidate.
    int Allocations() const { return _allocations; }

private:
    void Accept();
    void Carry(FileDescriptor agent);
    /// Each outcome once, however many of the agent's connections it befell.
    void Tell(bool usable, std::string what);
    bool Stopping() const;

    IceUrl _relay;
    std::function<void(const Outcome&)> _report;
    NameLookup::Resolver _resolver;
    FileDescriptor _listener;
    std::string _loopback;
    std::uint16_t _port = 0;
    /// Readable once the tunnel is closing.
    FileDescriptor _stopRead;
    FileDescriptor _stopWrite;
    std::mutex _lock;
    std::vector<std::thread> _carriers; // guarded by _lock
    std::set<std::string> _told;        // guarded by _lock
    std::atomic<int> _allocations = 0;
    std::thread _acceptor;
};

} // namespace ViviruZI::Engine
