#include "Engine/Rtc/Send/VoiceRate.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

/// A second of voice: the least over which loss is weighed.
constexpr std::uint32_t LeastWeighedMs = 1000;
/// A weighing with at least this loss, in percent, counts towards lowering the rate; one with less than a tenth of it
/// towards raising it again; between the two the rate stays.
constexpr int LossyPercent = 10;
constexpr int CleanPercent = 1;
/// Loss over a second may be a burst; over two in a row it is the path. The way back up is slower than the way down.
constexpr std::uint32_t SustainedLossMs = 2000;
constexpr std::uint32_t SustainedCleanMs = 5000;
/// How far short of what the path delivered when it last lost a way up stays, in percent of it, and for how long the
/// path has to be free of loss before it may carry more again.
constexpr int DeliveredShare = 90;
constexpr std::uint32_t DeliveredKeptMs = 30000;
/// The least that the encoder gets in 20 ms and in 40 ms packets: below it, longer packets leave it more.
constexpr int ShortPacketsLeast = 20000;
constexpr int MiddlePacketsLeast = 16000;

constexpr int MostWire = VoiceRate::Speech + VoiceRate::WireOfHeaders(20);
constexpr int LeastWire = VoiceRate::Least + VoiceRate::WireOfHeaders(60);
constexpr int StepUp = VoiceRate::Speech / 8;

} // namespace

VoiceRate::Setting VoiceRate::For(int wire, int lossPercent) const
{
    int packetMs = 60;
    if (wire - WireOfHeaders(20) >= ShortPacketsLeast || _longestMs < 40)
        packetMs = 20;
    else if (wire - WireOfHeaders(40) >= MiddlePacketsLeast || _longestMs < 60)
        packetMs = 40;
    const int bitrate = std::clamp(wire - WireOfHeaders(packetMs), Least, Speech);
    // Packets shorter than browsers send are a far end's demand, not the path's: the voice keeps what 20 ms packets
    // would leave it, and the extra headers go on top.
    return {bitrate, lossPercent, _longestMs < 20 ? 10 : packetMs};
}

std::optional<VoiceRate::Setting> VoiceRate::Steer(int lossPercent)
{
    const auto next = For(_wire, lossPercent);
    if (next == _setting)
        return std::nullopt;
    _setting = next;
    return _setting;
}

std::optional<VoiceRate::Setting> VoiceRate::Limit(int longestMs)
{
    _longestMs = longestMs;
    return Steer(_setting.LossPercent);
}

std::optional<VoiceRate::Setting> VoiceRate::Report(const Block& block)
{
    if (_fedBack) {
        if (++_reportsUnfed < 2)
            return std::nullopt;
        // The feedback has stopped: the reports, counted in sequence numbers, steer from here.
        _fedBack = false;
        _weighed = block;
        return std::nullopt;
    }
    return Weigh(block);
}

std::optional<VoiceRate::Setting> VoiceRate::Feedback(const Block& block)
{
    _reportsUnfed = 0;
    if (!_fedBack) {
        _fedBack = true;
        _weighed = block;
        return std::nullopt;
    }
    return Weigh(block);
}

std::optional<VoiceRate::Setting> VoiceRate::Weigh(const Block& block)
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
    const auto sentMs = sent * static_cast<std::uint32_t>(_setting.PacketMs);
    if (sentMs < LeastWeighedMs)
        return std::nullopt;
    // Duplicates may take the count of the lost below what it was.
    const auto lost = std::clamp<std::int64_t>(std::int64_t{block.Lost} - _weighed->Lost, 0, sent);
    _weighed = block;
    const int percent = static_cast<int>(lost * 100 / sent);
    _smoothedLoss = (_smoothedLoss + percent) / 2;

    if (percent >= LossyPercent) {
        _cleanMs = 0;
        _sinceLossMs = 0;
        if ((_lossyMs += sentMs) >= SustainedLossMs) {
            _lossyMs = 0;
            // A path that drops what it cannot carry delivers about what it can. One that delivered less than the
            // least we send was down (a change of network, a blackout) and says nothing of what it carries once it is
            // back: the rate halves its way down all the same, but the way back up is not held under what came through.
            if (const auto delivered = static_cast<int>(std::int64_t{_setting.Wire()} * (100 - percent) / 100);
                delivered >= LeastWire)
                _delivered = delivered;
            _wire = std::max(LeastWire, std::min(_wire - (_wire - LeastWire + 1) / 2,
                                                 _delivered ? *_delivered * DeliveredShare / 100 : MostWire));
        }
    } else if (percent < CleanPercent) {
        _lossyMs = 0;
        if ((_sinceLossMs += sentMs) >= DeliveredKeptMs)
            _delivered.reset();
        if ((_cleanMs += sentMs) >= SustainedCleanMs) {
            _cleanMs = 0;
            const int most = _delivered ? std::max(_wire, *_delivered * DeliveredShare / 100) : MostWire;
            _wire = std::min({MostWire, most, _wire + StepUp});
        }
    } else {
        _lossyMs = 0;
        _cleanMs = 0;
        _sinceLossMs = 0;
    }
    return Steer(std::min(MostLossPercent, _smoothedLoss));
}

} // namespace ViviruZI::Engine
