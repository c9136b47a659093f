#pragma once

#include "Conditions.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace ViviruZI::NetworkLab {

/// Joins two network interfaces as a cable would, frame for frame, and on the way loses, delays and reorders what
/// crosses as its conditions say. It reads and writes whole Ethernet frames on packet sockets, so whatever the two
/// sides speak (IPv4, IPv6, ARP, neighbour discovery) crosses unchanged.
///
/// Commands come as lines on standard input, each answered with "ok" or "error: …" on standard output:
///   set a>b|b>a|both WORDS     conditions of a direction, as `Conditions::Read` takes them
///   blackout MS                nothing crosses either way for that long, from now
///   counts                     {"a>b": {"passed": N, "lost": N, "reordered": N}, "b>a": {…}} on one line
/// The end of standard input ends it.
class Wire {
public:
    Wire(const std::string& a, const std::string& b, std::uint32_t seed);
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;
    ~Wire();

    /// Forwards until standard input ends.
    void Run();

private:
    using Clock = std::chrono::steady_clock;

    struct Held {
        Clock::time_point Leaves;
        std::uint64_t Order;
        std::vector<char> Frame;
        bool operator>(const Held& other) const
        {
            return Leaves != other.Leaves ? Leaves > other.Leaves : Order > other.Order;
        }
    };
    struct Direction {
        Conditions Set;
        std::priority_queue<Held, std::vector<Held>, std::greater<>> Queue;
        Clock::time_point LastLeaves;
        std::uint64_t Passed = 0;
        std::uint64_t Lost = 0;
        /// Frames that left after one that had come in later than they did.
        std::uint64_t Reordered = 0;
        std::uint64_t LatestSent = 0;
    };
    static std::string CountsOf(const Direction& direction);

    /// Takes what has arrived on end `from`, up to a bound so that the other end is not starved.
    void Receive(int from);
    void SendDue();
    /// Gives false once the input has ended.
    bool Command();
    std::string Answer(const std::string& line);
    int MillisecondsToNext() const;

    std::array<int, 2> _sockets{-1, -1};
    std::array<Direction, 2> _directions;
    Clock::time_point _darkUntil;
    std::mt19937_64 _chance;
    std::uint64_t _order = 0;
    std::string _input;
};

} // namespace ViviruZI::NetworkLab
