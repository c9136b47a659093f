#include "Engine/Rtc/Send/TransportFeedback.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

/// The base number, the count of packets, the reference time and the message's own count.
constexpr std::size_t FixedBytes = 8;

std::uint16_t ReadWord(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

/// What a status symbol says of its packet: 0 not received, 1 received with a small delta, 2 with a large or
/// negative one; 3 is reserved, and a message that uses it is not read.
std::optional<bool> SaysArrived(unsigned symbol)
{
    if (symbol > 2)
        return std::nullopt;
    return symbol != 0;
}

} // namespace

std::optional<TransportFeedback> TransportFeedback::Read(std::span<const std::uint8_t> fci)
{
    if (fci.size() < FixedBytes)
        return std::nullopt;
    TransportFeedback feedback{ReadWord(fci, 0), {}};
    const std::size_t count = ReadWord(fci, 2);
    feedback.Arrived.reserve(count);
    for (std::size_t at = FixedBytes; feedback.Arrived.size() < count; at += 2) {
        if (at + 2 > fci.size())
            return std::nullopt;
        const unsigned chunk = ReadWord(fci, at);
        if ((chunk & 0x8000) == 0) {
            // A run of one symbol.
            const auto arrived = SaysArrived(chunk >> 13 & 3);
            if (!arrived)
                return std::nullopt;
            const std::size_t run = std::min<std::size_t>(chunk & 0x1fff, count - feedback.Arrived.size());
            feedback.Arrived.insert(feedback.Arrived.end(), run, *arrived);
            continue;
        }
        // A vector of fourteen one-bit symbols or seven two-bit ones, the first in the highest bits; the last chunk
        // may say more than the count, and the rest is padding.
        const unsigned bits = (chunk & 0x4000) ? 2 : 1;
        for (int shift = 14 - static_cast<int>(bits); shift >= 0 && feedback.Arrived.size() < count;
             shift -= static_cast<int>(bits)) {
            const auto arrived = SaysArrived(chunk >> shift & ((1u << bits) - 1));
            if (!arrived)
                return std::nullopt;
            feedback.Arrived.push_back(*arrived);
        }
    }
    return feedback;
}

std::uint32_t FeedbackTally::Extend(std::uint16_t number) const
{
    // The count starts one wrap in, so that a number just before the first one seen still extends below it.
    if (!_highest)
        return 0x10000u + number;
    const std::int64_t highest = *_highest;
    std::int64_t extended = (highest & ~std::int64_t{0xffff}) | number;
    if (extended - highest > 0x8000)
        extended -= 0x10000;
    else if (highest - extended > 0x8000)
        extended += 0x10000;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(extended, number));
}

VoiceRate::Block FeedbackTally::Count(const TransportFeedback& feedback)
{
    for (std::size_t at = 0; at < feedback.Arrived.size(); ++at) {
        const auto number = Extend(static_cast<std::uint16_t>(feedback.Base + at));
        if (!_highest || number > *_highest) {
            // Numbers passed over are in the window from now on, and nothing has been said of them.
            const std::uint32_t from = _highest ? std::max(*_highest + 1, number - std::min(number, Window - 1))
                                                : number - std::min(number, Window - 1);
            for (auto cleared = from; cleared <= number; ++cleared)
                _said[cleared % Window] = 0;
            _highest = number;
        } else if (*_highest - number >= Window) {
            continue;
        }
        auto& said = _said[number % Window];
        const std::uint8_t now = feedback.Arrived[at] ? 1 : 2;
        _reported += said == 0;
        _lost += (now == 2) - (said == 2);
        said = now;
    }
    return {_lost, _reported};
}

} // namespace ViviruZI::Engine
