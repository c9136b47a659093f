#pragma once

#include <cstddef>
#include <optional>

namespace ViviruZI::Engine {

/// A data channel takes messages of 65536 bytes at most from a far end that was told no other limit (RFC 8841 §6).
/// One that sends more gets it through all the same, but the stack hands it over in pieces, each of which passes for a
/// message of its own and means nothing alone: this finds the runs of such pieces, so that the message is named with
/// its size. Every piece still goes on, as a message that fits may come whole.
class OversizedMessages {
public:
    static constexpr std::size_t Largest = 65536;

    struct Seen {
        /// A message that was too long has begun.
        bool Began = false;
        /// The pieces of one that was too long have ended, with this many bytes in all (a last piece of its own, no
        /// longer than the limit, is not told apart from the next message, and goes on as one).
        std::optional<std::size_t> EndedAfter;
    };

    Seen Received(std::size_t size);
    /// The channel has closed: the bytes of a message that was too long and had not ended.
    std::optional<std::size_t> Closed();

private:
    std::size_t _dropped = 0;
};

} // namespace ViviruZI::Engine
