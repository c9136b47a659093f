#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// Reads what passes between the ICE agent and a TURN relay over TCP or TLS (STUN messages and channel data, RFC 8656
/// §12.5), to tell whether the relay gave the agent its allocation or refused it, and then whether it let the agent
/// send to the far end (its first answer to a CreatePermission). A 401 to a request without credentials only asks for
/// them, and 438 for a fresh nonce: the agent answers both with a new request. A 401 to a request that carried its
/// credentials refuses them.
class AllocationWatch {
public:
    struct Verdict {
        enum class On { Allocation, Permission };
        On About = On::Allocation;
        /// The allocation was given; a permission's verdict is only ever a refusal.
        bool Allocated = false;
        /// The relay's error code and reason, such as "401 Unauthorized".
        std::string Refusal;
    };

    /// The next bytes from the agent.
    void FromAgent(const unsigned char* data, std::size_t length);
    /// The next bytes from the relay; the verdicts they bring: the allocation's once, then a permission's refusal
    /// once.
    std::vector<Verdict> FromRelay(const unsigned char* data, std::size_t length);

private:
    /// The whole messages of one way; none once the stream is seen to be no TURN.
    struct Stream {
        std::vector<unsigned char> Pending;
        bool Broken = false;

        std::vector<std::vector<unsigned char>> Take(const unsigned char* data, std::size_t length);
    };

    std::optional<Verdict> Read(const std::vector<unsigned char>& message);

    Stream _fromAgent;
    Stream _fromRelay;
    /// The transactions of the allocations that the agent made with its credentials.
    std::set<std::string> _withCredentials;
    /// Once the allocation's verdict is in, only the first permission's is looked for, and after it nothing.
    enum class Phase { Allocating, Permitting, Done };
    Phase _phase = Phase::Allocating;
};

} // namespace ViviruZI::Engine
