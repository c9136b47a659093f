/*
 * Pulls each block from the voice first and measures it once filled, leaving the samples as they
 * are; a block of 0.5 and -0.5 gives a level of 0.5.
 */
#include "AiConversation/Voice/AnamSpeakerMeter.h"

#include <cmath>

namespace ViviruZI::AiConversation {

bool AnamSpeakerMeter::Read(std::span<float> block)
{
    bool more = _voice->Read(block);
    Measure(block);
    return more;
}

void AnamSpeakerMeter::Measure(std::span<const float> block)
{
    if (block.empty())
        return;
    double sum = 0;
    for (float sample : block)
        sum += double(sample) * sample;
    float level = static_cast<float>(std::sqrt(sum / static_cast<double>(block.size())));
    _level = level;
    if (level > _peak)
        _peak = level;
}

} // namespace ViviruZI::AiConversation
