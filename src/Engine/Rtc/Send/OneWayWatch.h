#pragma once

#include <cstdint>
#include <optional>

namespace ViviruZI::Engine {

/// Whether what we send still reaches the far end, by what its receiver reports and its feedback on each packet say of
/// our voice: a path may carry one way only (a firewall that lets the far end's packets in but not ours out, a far end
/// that moved while its packets still reach us), and the far end's consent and media then keep the call up while the
/// trainee talks to nobody. Counted in the voice that we sent rather than in time, so that a trainee whose microphone
/// sends nothing is not taken for one whom nobody hears: a far end reports every second or every five. The watch arms
/// only once a far end's word has shown ours arriving, so that a far end that does not report is not taken for one
/// that hears nothing. A far end that gives feedback on each packet may send its receiver reports seldom or never once
/// the feedback flows (the stack that we build on holds its regular reports back for as long as feedback goes out
/// early), so either word counts.
class OneWayWatch {
public:
    /// The milliseconds of our voice that may go out with no report showing any of it arriving. A browser reports on
    /// a voice every 2.5 to 7.5 s, and two reports in a row may show nothing new where one of them came early: across
    /// the lab, 10 s was once too short for a browser that heard every packet.
    static constexpr std::uint64_t Limit = 20'000;
    /// What a move of the media to another path is given before the call counts as one way.
    static constexpr std::uint64_t AfterMove = 10'000;

    /// A report of the far end on our voice, with the milliseconds of it sent so far; whether it shows more of it
    /// arriving than the last.
    bool Report(std::uint32_t highestSequence, std::uint64_t sent);
    /// Feedback of the far end's that tells of some of our packets arriving, with the milliseconds of our voice sent
    /// so far.
    void Arrived(std::uint64_t sent);
    /// The media moved to another path when `sent` had gone out.
    void Moved(std::uint64_t sent);
    /// Whether, with `sent` gone out, the far end has for too long reported nothing of ours arriving.
    bool OneWay(std::uint64_t sent) const;

private:
    std::optional<std::uint32_t> _highest;
    bool _armed = false;
    /// Our voice sent when the far end last showed more of it arriving, or when a move began, whichever is later.
    std::uint64_t _sentAtArrival = 0;
};

} // namespace ViviruZI::Engine
