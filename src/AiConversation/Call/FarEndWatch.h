#pragma once

#include "Core/Time/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ViviruZI::AiConversation {

/// Whether the far end of a call is still there once the media are up, and whether its data channel came: the
/// transcript and the persona's hang-up arrive only on the channel, so a call without it, or with a far end that has
/// gone, would run silently to its cap. Judged once a frame, in the call's time (`CallTime`).
class FarEndWatch {
public:
    /// How long the data channel has to open once the media are up. On a clean path a far end opens it within a second
    /// or two of ICE. On a lossy one, SCTP sends a lost INIT or COOKIE ECHO again only after 3 s, then 6 and 12 (the
    /// initial timeout of RFC 4960, doubled each time), and a far end sends a lost acknowledgement of the channel again
    /// after 3 s: across the network lab at 5 % loss each way, 3 calls in 40 had no channel 10 s after their media.
    static constexpr Duration ChannelOpenLimit = 30s;
    /// How long the far end may send nothing at all (no sound, picture, report, DTLS or SCTP) before it counts as
    /// gone. One that is there sends sound and reports many times a second. Consent to send lapses 30 s after the
    /// last answer of the far end; ending the call stops the sending well before.
    static constexpr Duration SilenceLimit = 15s;
    /// How long a far end's leaving waits before it ends the call, so that a notice on the signalling socket that
    /// explains it comes first: a service ends its session, then its end of the call.
    static constexpr Duration LeavingGrace = 500ms;

    /// The first time the media came up; the limits count from here.
    void MediaUp(Duration now, std::uint64_t packetsReceived);
    void ChannelOpened() { _channelOpened = true; }
    /// The far end said at `now` that it has gone, in these words ("it closed the data channel"). Only the first
    /// counts.
    void Left(std::string what, Duration now);

    /// Once a frame, with the packets that the connection has received so far: why the call is over, once; none while
    /// it goes on.
    std::optional<std::string> Check(Duration now, std::uint64_t packetsReceived);

    bool IsChannelOpen() const { return _channelOpened; }

private:
    std::optional<Duration> _mediaUp;
    std::optional<std::string> _left;
    Duration _leftAt{};
    bool _channelOpened = false;
    bool _reported = false;
    std::uint64_t _packets = 0;
    Duration _lastPacket{};
};

} // namespace ViviruZI::AiConversation
