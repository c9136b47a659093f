#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Toolkit/Text/TextBlock.h"

#include <map>

namespace ViviruZI::Toolkit {

/// The pictures of all glyphs in use, each drawn for the size at which it is seen, in one texture.
class GlyphAtlas {
public:
    static constexpr int Side = 2048;
    /// Positions within a pixel that a glyph can be drawn for.
    static constexpr int Phases = 3;

    struct Entry {
        /// Empty for a glyph without ink.
        Rect Texels;
        /// From the pen to the picture's top-left corner, in texels.
        Vec2 Corner{0};
    };

    static GlyphAtlas& Shared();

    /// `scale` texels to a panel pixel, with the pen `phase` steps into its texel.
    const Entry& Get(FontHandle font, std::uint32_t glyph, float scale, int phase);

    /// Some glyph found no room, and is missing from what was painted since.
    bool IsFull() const { return _isFull; }
    /// Starts over, with a new generation. Whatever was painted before must then be painted again.
    void EmptyIfFull();
    unsigned Generation() const { return _generation; }

    const Engine::Texture& Upload();

private:
    Entry Draw(FontHandle font, std::uint32_t glyph, float scale, int phase);

    std::map<std::tuple<FontHandle, std::uint32_t, float, int>, Entry> _entries;
    std::vector<unsigned char> _texels = std::vector<unsigned char>(Side * Side);
    /// Glyphs are laid in rows; this is the next free place, and the height of its row so far.
    int _x = 0, _y = 0, _rowHeight = 0;
    int _firstUnsentRow = Side;
    bool _isFull = false;
    unsigned _generation = 1;
    std::shared_ptr<Engine::Texture> _texture;
    /// Turns false with the graphics context that the texture was made in.
    Engine::GlObject _context;
};

} // namespace ViviruZI::Toolkit
