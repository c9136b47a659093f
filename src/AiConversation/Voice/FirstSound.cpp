/*
 * Keeps a flag for each first moment, so that it is reported once and later calls give nothing
 * new.
 */
#include "AiConversation/Voice/FirstSound.h"

#include <utility>

namespace ViviruZI::AiConversation {

FirstSound::Heard FirstSound::Listen(float level, float audibleFloor)
{
    Heard heard;
    if (_audible)
        return heard;
    if (level > 0 && !_stirred)
        heard.Stirred = _stirred = true;
    if (level > audibleFloor)
        heard.Audible = _audible = true;
    return heard;
}

std::optional<Duration> FirstSound::WordsBeforeTheMedia(std::optional<DateTime> began, DateTime mediaUp)
{
    // The flag is set before the time is looked at, so a first fragment without one still uses up
    // the measurement.
    if (std::exchange(_wordsMeasured, true) || !began)
        return std::nullopt;
    return std::chrono::round<Duration>(mediaUp - *began);
}

void FirstSound::Said(const std::string& words)
{
    if (_words.size() < MaxWordsBytes)
        _words += words;
}

} // namespace ViviruZI::AiConversation
