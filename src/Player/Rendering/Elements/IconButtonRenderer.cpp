/*
 * Builds a button from one glyph, tinted with the primary colour and clickable as a whole. The
 * public constructor turns the element's hexadecimal icon code into that glyph, while a subclass
 * passes its own to the protected one.
 */
#include "Player/Rendering/Elements/IconButtonRenderer.h"

#include "Core/Text/Strings.h"

#include <charconv>

namespace ViviruZI::Player {

IconButtonRenderer::IconButtonRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context)
    : IconButtonRenderer(element, context, "icon-button", HexToChar(element->Icon ? element->Icon->Code : ""))
{
}

IconButtonRenderer::IconButtonRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context,
                                       std::string_view namePrefix, std::string glyph)
    : ElementRenderer(std::move(element), namePrefix)
{
    Tint(_root.WithClass("player-icon-button"), context);
    _root->Add<Toolkit::Label>(std::move(glyph)).WithClass("player-icon-button__icon");
    ActivateOnClick(_root);
}

std::string IconButtonRenderer::HexToChar(std::string_view code)
{
    const std::string digits(Trim(code));
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Zero, surrogates and values over 10FFFF are refused. "E001" gives U+E001, but "0xE001" stops
    // at the x and gives "?", as does empty text.
    const bool isCodePoint = value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (error != std::errc() || end != digits.data() + digits.size() || !isCodePoint)
        return "?";
    return ToUtf8(std::u32string(1, value));
}

} // namespace ViviruZI::Player
