#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <vector>

namespace ViviruZI::Engine {

/// The flights of one DTLS handshake (RFC 6347 §4.2.4), as its datagrams go by: a far end that sends its last flight
/// again did not get our answer to it, and ours is to go again at once. The stack repeats a flight only when its own
/// timer runs out, a second after it was sent and twice as long each time after, where a browser's waits a tenth of
/// that; on a path that loses a fifth of its packets that leaves a call seconds without sound.
///
/// Only a flight that answered one of the far end's goes again, once for each time the far end repeats that one. Our
/// last flight, the one that ends the handshake, the stack sends again itself when the far end repeats its Finished.
/// Thread-safe: what is sent and what is received go by on threads of their own.
class HandshakeFlights {
public:
    using Datagram = std::vector<std::uint8_t>;

    /// A datagram that the stack sent; kept when it carries our latest flight, and in place of what it repeats when
    /// the stack sends the flight again itself. What we send again ourselves does not come here.
    void Sent(std::span<const std::uint8_t> datagram);
    /// A datagram from the far end. Gives the datagrams of our latest flight when this one is the first to come of a
    /// repeat of the flight that ours answered, or nothing.
    std::vector<Datagram> Received(std::span<const std::uint8_t> datagram);

private:
    /// A fragment of a handshake message in the clear, and the sequence number of the record that carried it: each
    /// sending of a record has a higher one, and a datagram that the network doubled has the same.
    struct Fragment {
        int Message = 0;
        std::uint64_t Offset = 0;
        std::uint64_t Record = 0;
    };

    /// What a datagram holds of a handshake: whether it has records of one at all, and of those in the clear, the
    /// lowest and highest message sequence numbers and each fragment; a message under encryption (the Finished) is
    /// only counted.
    struct Content {
        bool Handshake = false;
        bool ChangesCipher = false;
        int Lowest = -1;
        int Highest = -1;
        std::vector<Fragment> Fragments;
        int Encrypted = 0;
    };
    static Content Read(std::span<const std::uint8_t> datagram);

    /// The parts of a flight sent so far: a part sent once more starts the stack's own repeat of the flight.
    struct Parts {
        std::set<std::pair<int, std::uint64_t>> Fragments;
        bool ChangesCipher = false;
        bool Encrypted = false;

        /// Whether a datagram sends again a part of these, and then adds its own.
        bool Repeated(const Content& content);
    };

    std::mutex _lock;
    std::vector<Datagram> _ours; // guarded by _lock
    /// What of our latest flight the stack has sent since it began it, or since it began to repeat it.
    Parts _oursSent; // guarded by _lock
    /// Whether the far end has sent a flight since ours began, so that what we send next is a flight of its own.
    bool _answered = true; // guarded by _lock
    /// The highest message sequence number of the far end's seen, and the first of its latest flight.
    int _highest = -1;     // guarded by _lock
    int _flightFirst = -1; // guarded by _lock
    /// Of the far end's latest sending of its latest flight, the fragments of the flight's first message that came,
    /// by offset, with their records. A part of it that comes again in a higher record starts the next sending.
    std::map<std::uint64_t, std::uint64_t> _firstMessage; // guarded by _lock
    /// Whether the far end's encrypted Finished came.
    bool _finished = false; // guarded by _lock
};

} // namespace ViviruZI::Engine
