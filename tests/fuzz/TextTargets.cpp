/*
 * Hands arbitrary bytes to the subtitle, rich-text and link parsers with no catch in any target,
 * so whatever they throw ends the run just as a failed Require does.
 */
#include "Application/DeepLink/DeepLinkHandler.h"
#include "Core/Http/Url.h"
#include "Core/Text/Strings.h"
#include "Engine/Media/SubtitleTrack.h"
#include "Targets.h"
#include "Toolkit/Text/TextBlock.h"

#include <cmath>

namespace ViviruZI::Fuzz {

void Subtitles(const std::string& input)
{
    const auto track = Engine::SubtitleTrack::Parse(input);
    for (const double seconds : {0.0, 1.5, 3.5, 4000.0})
        track.TextAt(seconds);
}

void RichText(const std::string& input)
{
    const auto text = Toolkit::RichText::Parse(input);
    Require(ToUtf8(ToCodePoints(text.Text)) == text.Text, "Rich text is valid UTF-8");
    // The input's length picks the last argument from 0, 1 and 2, so the same input repeats the
    // same case: 7 bytes give 1.
    const auto block = Toolkit::TextBlock::Shape(text, {}, 200, input.size() % 3);
    Require(std::isfinite(block.Size.x) && std::isfinite(block.Size.y), "Shaped text has a size");
}

void Links(const std::string& input)
{
    if (const auto link = Application::DeepLinkHandler::Parse(input))
        Require(Utf16Length(link->LongCode) == 32, "A link's code has 32 characters");
    Application::DeepLinkHandler::Redact(input);
    Url::Parse(input);
}

} // namespace ViviruZI::Fuzz
