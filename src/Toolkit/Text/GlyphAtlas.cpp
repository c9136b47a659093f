/*
 * Draws glyphs with Cairo into one byte array and copies the changed rows to a texture. Get draws
 * a glyph on first use and remembers the result, and Upload must follow before new glyphs can be
 * seen. When room runs out, glyphs come back empty until EmptyIfFull clears everything.
 */
#include "Toolkit/Text/GlyphAtlas.h"

#include "Engine/Graphics/Gl/Texture.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

/// Around each glyph, so that filtering never reaches its neighbour.
constexpr int Margin = 1;

/// Cairo wants rows that start on a whole word.
int RoundUpToWord(int texels)
{
    // 10 becomes 12, and 12 stays.
    return (texels + 3) / 4 * 4;
}

} // namespace

GlyphAtlas& GlyphAtlas::Shared()
{
    static auto* const atlas = new GlyphAtlas;
    return *atlas;
}

// The reference holds until EmptyIfFull clears the map. A glyph that found no room is remembered
// as empty until then too.
const GlyphAtlas::Entry& GlyphAtlas::Get(FontHandle font, std::uint32_t glyph, float scale, int phase)
{
    const auto [entry, isNew] = _entries.try_emplace({font, glyph, scale, phase});
    if (isNew)
        entry->second = Draw(font, glyph, scale, phase);
    return entry->second;
}

void GlyphAtlas::EmptyIfFull()
{
    if (!std::exchange(_isFull, false))
        return;
    _entries.clear();
    // Cairo blends onto what is there, so old pictures would show through.
    std::ranges::fill(_texels, 0);
    _x = _y = _rowHeight = 0;
    ++_generation;
}

const Engine::Texture& GlyphAtlas::Upload()
{
    if (!_context) {
        _context = Engine::GlObject(Engine::GlKind::Buffer);
        _texture = std::make_shared<Engine::Texture>(Side, Side, Engine::PixelFormat::R8);
        _firstUnsentRow = 0;
    }
    // Side means that nothing is unsent, which makes `rows` zero or less.
    const int first = std::exchange(_firstUnsentRow, Side), rows = _y + _rowHeight - first;
    if (rows > 0)
        _texture->UploadRegion(0, first, Side, rows, _texels.data() + first * Side);
    return *_texture;
}

GlyphAtlas::Entry GlyphAtlas::Draw(FontHandle font, std::uint32_t glyph, float scale, int phase)
{
    PangoRectangle ink;
    pango_font_get_glyph_extents(font, glyph, &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0)
        return {};
    const Vec2 pen(static_cast<float>(phase) / Phases, 0);
    // Ink from 0.4 to 7.2 texels at phase 0 gives the corner -1 and the size 10, margins included.
    const Vec2 corner = glm::floor(Vec2(ink.x, ink.y) * (scale / PANGO_SCALE) + pen) - Vec2(Margin);
    const glm::ivec2 size =
        glm::ceil(Vec2(ink.x + ink.width, ink.y + ink.height) * (scale / PANGO_SCALE) + pen) + Vec2(Margin) - corner;
    // Does not mark the atlas as full, since emptying it would not help.
    if (size.x > Side / 2 || size.y > Side / 2)
        return {};

    if (_x + size.x > Side) {
        _x = 0;
        _y += std::exchange(_rowHeight, 0);
    }
    if (_y + size.y > Side) {
        _isFull = true;
        return {};
    }

    // Cairo draws straight into `_texels`, with Side as the length of a row.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(_texels.data() + _y * Side + _x, CAIRO_FORMAT_A8, size.x, size.y, Side);
    cairo_t* canvas = cairo_create(surface);
    // Moved before scaling, so the shift counts in texels.
    cairo_translate(canvas, pen.x - corner.x, -corner.y);
    cairo_scale(canvas, scale, scale);
    cairo_move_to(canvas, 0, 0);
    PangoGlyphInfo info{.glyph = glyph};
    int cluster = 0;
    PangoGlyphString glyphs{.num_glyphs = 1, .glyphs = &info, .log_clusters = &cluster};
    // As an outline, because Cairo rounds the position of a glyph that it shows as text.
    pango_cairo_glyph_string_path(canvas, font, &glyphs);
    cairo_fill(canvas);
    cairo_destroy(canvas);
    cairo_surface_destroy(surface);

    const Entry entry{
        {static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(size.x), static_cast<float>(size.y)},
        corner};
    _firstUnsentRow = std::min(_firstUnsentRow, _y);
    _rowHeight = std::max(_rowHeight, size.y);
    _x += RoundUpToWord(size.x);
    return entry;
}

} // namespace ViviruZI::Toolkit
