#pragma once

#include "Player/Rendering/Elements/ElementRenderer.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Player {

/// A round button with a glyph of the icon font.
class IconButtonRenderer : public ElementRenderer {
public:
    IconButtonRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context);

    /// The character with that hexadecimal code, or "?".
    static std::string HexToChar(std::string_view code);

protected:
    IconButtonRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context,
                       std::string_view namePrefix, std::string glyph);
};

/// Starts and stops an element's sound.
class AudioIconRenderer : public IconButtonRenderer {
public:
    AudioIconRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context)
        : IconButtonRenderer(std::move(element), context, "audio-icon", Toolkit::Icons::MusicNote)
    {
        _root->AddClass("player-audio-icon");
    }
};

} // namespace ViviruZI::Player
