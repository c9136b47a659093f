/*
 * Judges from times and a packet count whether a call is over. The connection's events set the
 * starting points, and `Check` measures the time since them. A departure that the far end
 * announced outranks the other limits, and counts even before the media are up.
 */
#include "AiConversation/Call/FarEndWatch.h"

#include <fmt/format.h>

namespace ViviruZI::AiConversation {

void FarEndWatch::MediaUp(Duration now, std::uint64_t packetsReceived)
{
    if (_mediaUp)
        return;
    _mediaUp = now;
    _packets = packetsReceived;
    _lastPacket = now;
}

void FarEndWatch::Left(std::string what, Duration now)
{
    if (_left)
        return;
    _left = std::move(what);
    _leftAt = now;
}

std::optional<std::string> FarEndWatch::Check(Duration now, std::uint64_t packetsReceived)
{
    if (_reported)
        return std::nullopt;
    std::optional<std::string> reason;
    if (_left) {
        if (now - _leftAt >= LeavingGrace)
            reason = "the avatar service left the call: " + *_left;
    } else if (_mediaUp) {
        // Any change in the count restarts the silence: if the last change was seen at 20 s, the
        // call is over at 35 s.
        if (packetsReceived != _packets) {
            _packets = packetsReceived;
            _lastPacket = now;
        }
        // Silence is tested first, so it gives the reason when both limits have run out.
        if (now - _lastPacket >= SilenceLimit)
            reason = fmt::format("the avatar service has sent nothing for {:.0f} s", ToSeconds(SilenceLimit));
        else if (!_channelOpened && now - *_mediaUp >= ChannelOpenLimit)
            reason = fmt::format("the data channel did not open within {:.0f} s of the media — neither the transcript "
                                 "nor the hang-up could arrive",
                                 ToSeconds(ChannelOpenLimit));
    }
    _reported = reason.has_value();
    return reason;
}

} // namespace ViviruZI::AiConversation
