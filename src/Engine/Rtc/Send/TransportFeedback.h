#pragma once

#include "Engine/Rtc/Send/VoiceRate.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ViviruZI::Engine {

/// What one transport-wide congestion control feedback message (draft-holmer-rmcat-transport-wide-cc-extensions-01,
/// section 3.1) says: of the packets numbered from `Base` on, in the transport-wide sequence, which arrived. The times
/// of arrival it also carries are not read.
struct TransportFeedback {
    std::uint16_t Base = 0;
    std::vector<bool> Arrived;

    /// The message's FCI, the words after the media source's SSRC. Nothing where it is cut short, or names more
    /// packets than one message can.
    static std::optional<TransportFeedback> Read(std::span<const std::uint8_t> fci);
};

/// The far end's feedback on our packets counted as a receiver report counts (`VoiceRate::Block`): the packets lost in
/// all, and in place of the highest number received the packets that it has given a word on, so that those of a
/// feedback message that never came count neither way. A far end may say that a packet was lost and, once it came
/// late, that it arrived: the later word holds.
class FeedbackTally {
public:
    /// The tally once `feedback` is counted in.
    VoiceRate::Block Count(const TransportFeedback& feedback);

private:
    /// How far back a packet's word may still be changed: several seconds of the voice in its shortest packets.
    static constexpr std::uint32_t Window = 1024;

    /// The sequence number `number` extended by wraps, as the one nearest to the highest so far.
    std::uint32_t Extend(std::uint16_t number) const;

    std::optional<std::uint32_t> _highest;
    std::uint32_t _reported = 0;
    std::int32_t _lost = 0;
    /// What was last said of each packet in the window, by its extended number modulo `Window`: 0 nothing, 1
    /// arrived, 2 lost.
    std::vector<std::uint8_t> _said = std::vector<std::uint8_t>(Window, 0);
};

} // namespace ViviruZI::Engine
