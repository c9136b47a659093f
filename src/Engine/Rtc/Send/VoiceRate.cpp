#include "Engine/Rtc/Send/VoiceRate.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

/// A second of voice in 20 ms packets: the least over which loss is weighed.
constexpr std::uint32_t LeastWeighed = 50;
/// A weighing with at least this loss, in percent, counts towards lowering the rate; one with less than a tenth of it
/// towards raising it again; between the two the rate stays.
constexpr int LossyPercent = 10;
constexpr int CleanPercent = 1;
/// Loss over a second may be a burst; over two in a row it is the path. The way back up is slower than the way down.
constexpr std::uint32_t SustainedLoss = 100;
constexpr std::uint32_t SustainedClean = 250;

} // namespace

std::optional<VoiceRate::Setting> VoiceRate::Report(const Block& block)
{
    if (!_weighed) {
        _weighed = block;
        return std::nullopt;
    }
    // Sequence numbers that go back are a far end that started over: weighed again from here.
    const auto sent = block.HighestSequence - _weighed->HighestSequence;
    if (static_cast<std::int32_t>(sent) < 0) {
        _weighed = block;
        return std::nullopt;
    }
    if (sent < LeastWeighed)
        return std::nullopt;
    // Duplicates may take the count of the lost below what it was.
    const auto lost = std::clamp<std::int64_t>(std::int64_t{block.Lost} - _weighed->Lost, 0, sent);
    _weighed = block;
    const int percent = static_cast<int>(lost * 100 / sent);
    _smoothedLoss = (_smoothedLoss + percent) / 2;

    auto next = _setting;
    if (percent >= LossyPercent) {
        _cleanSent = 0;
        if ((_lossySent += sent) >= SustainedLoss) {
            _lossySent = 0;
            next.Bitrate = std::max(Least, next.Bitrate - (next.Bitrate - Least + 1) / 2);
        }
    } else if (percent < CleanPercent) {
        _lossySent = 0;
        if ((_cleanSent += sent) >= SustainedClean) {
            _cleanSent = 0;
            next.Bitrate = std::min(Speech, next.Bitrate + Speech / 8);
        }
    } else {
        _lossySent = 0;
        _cleanSent = 0;
    }
    next.LossPercent = std::min(MostLossPercent, _smoothedLoss);
    if (next == _setting)
        return std::nullopt;
    _setting = next;
    return _setting;
}

} // namespace ViviruZI::Engine
