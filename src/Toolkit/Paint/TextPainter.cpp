/*
 * Adds text that is already laid out to a mesh: first the glyphs of all lines as textured quads,
 * then the rules under and through them. PaintText works out each glyph's place, size and tint,
 * and AppendGlyph picks a texel scale, fetches the glyph from the shared atlas and adds its quad.
 * PaintRules walks the same glyphs again to fill rectangles.
 */
#include "Toolkit/Paint/TextPainter.h"

#include "Toolkit/Paint/Painter.h"
#include "Toolkit/Text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

/// Off the pixel grid a glyph is filtered, and stays crisp only when it has texels to spare.
constexpr float Oversampling = 1.5f;
constexpr float LargestGlyphTexels = 256;

// A span's own tint still fades with the element: alpha 0.5 under 0.5 gives 0.25.
Color TintOf(const SpanStyle& span, const ComputedStyle& style)
{
    return span.Tint ? span.Tint->WithAlpha(span.Tint->A * style.Color.A) : style.Color;
}

void AppendGlyph(UiMesh& mesh, const TextBlock::Glyph& glyph, Vec2 pen, float fontSize, Color tint)
{
    const auto& resolution = mesh.GetResolution();
    // Texels per unit of length, capped so that the font size spans at most 256 texels: at size
    // 128 it is at most 2.
    const float scale =
        std::min(resolution.Scale * (resolution.IsOnGrid ? 1 : Oversampling), LargestGlyphTexels / fontSize);
    int phase = 0;
    if (resolution.IsOnGrid) {
        // Splits the position into a whole pixel and a phase within it. If Phases were 4, x = 10.3
        // at Scale 1 would give steps 41, pixel 10 and phase 1. Using floor keeps the phase from
        // going negative left of zero.
        const float steps = std::round(pen.x * resolution.Scale * GlyphAtlas::Phases);
        const float pixel = std::floor(steps / GlyphAtlas::Phases);
        phase = std::clamp(static_cast<int>(steps - pixel * GlyphAtlas::Phases), 0, GlyphAtlas::Phases - 1);
        pen = {pixel / resolution.Scale, resolution.Snap(pen.y)};
    }
    const auto& [texels, corner] = GlyphAtlas::Shared().Get(glyph.Font, glyph.Id, scale, phase);
    if (texels.Width <= 0)
        return;

    const auto at = [&](float x, float y) {
        auto vertex = UiVertex::At({pen.x + (corner.x + x) / scale, pen.y + (corner.y + y) / scale}, tint);
        vertex.U = (texels.X + x) / GlyphAtlas::Side;
        vertex.V = (texels.Y + y) / GlyphAtlas::Side;
        return vertex;
    };
    AppendQuad(mesh.Use({Ink::Kinds::Glyphs}), at(0, 0), at(texels.Width, 0), at(texels.Width, texels.Height),
               at(0, texels.Height));
}

void PaintRules(UiMesh& mesh, const PlacedText& text, const TextBlock::Line& line, const ComputedStyle& style)
{
    const auto& resolution = mesh.GetResolution();
    const Vec2 origin = text.OriginOf(line);
    // A glyph without a Font gets no quad from PaintText, but is still ruled here.
    for (const auto& glyph : line.Glyphs) {
        const auto& span = text.Source.StyleAt(glyph.Source);
        const float size = span.FontSize(style.FontSize);
        // The offset is a fraction of the font size, negative above the baseline.
        const auto rule = [&](float belowBaseline) {
            Painter(mesh, text.Box)
                .FillRect({origin.x + glyph.X, resolution.Snap(origin.y + line.Baseline + belowBaseline * size),
                           glyph.Advance, std::max(resolution.Snap(size / 14), resolution.Pixel())},
                          TintOf(span, style));
        };
        if (span.IsUnderlined || style.TextDecoration == TextDecoration::Underline)
            rule(0.14f);
        if (span.IsStruck)
            rule(-0.32f);
    }
}

} // namespace

void PaintText(UiMesh& mesh, const PlacedText& text, const ComputedStyle& style)
{
    // Span tints are multiplied by this alpha too, so they would vanish as well.
    if (style.Color.A <= 0)
        return;
    for (const auto& line : text.Block.Lines) {
        const Vec2 baseline = text.OriginOf(line) + Vec2(0, line.Baseline);
        for (const auto& glyph : line.Glyphs) {
            const auto& span = text.Source.StyleAt(glyph.Source);
            if (glyph.Font)
                AppendGlyph(mesh, glyph, baseline + glyph.Offset + Vec2(glyph.X, 0),
                            std::max(span.FontSize(style.FontSize), 1.0f), TintOf(span, style));
        }
    }
    for (const auto& line : text.Block.Lines)
        PaintRules(mesh, text, line, style);
}

} // namespace ViviruZI::Toolkit
