#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// Reads what a TURN relay sends over TCP or TLS as it passes (STUN messages and channel data, RFC 8656 §12.5), to
/// tell whether the relay gave the ICE agent its allocation or refused it. The first 401 only asks for the
/// credentials, and 438 for a fresh nonce: the agent answers both with a new request. Another 401 refuses the
/// credentials.
class AllocationWatch {
public:
    struct Verdict {
        bool Allocated = false;
        /// The relay's error code and reason, such as "401 Unauthorized".
        std::string Refusal;
    };

    /// The next bytes from the relay; the verdict, once, when they bring it.
    std::optional<Verdict> FromRelay(const unsigned char* data, std::size_t length);

private:
    std::optional<Verdict> Read(const unsigned char* message, std::size_t length);

    std::vector<unsigned char> _pending;
    bool _challenged = false;
    /// Once the verdict is in, or the stream is no TURN: nothing more is read.
    bool _done = false;
};

} // namespace ViviruZI::Engine
