/*
 * Turns rich text into positioned glyphs with Pango. `Shape` cuts the text at its line breaks and
 * hands each stretch to a `Paragraph`, which lets Pango break it and appends the resulting lines
 * to the block, below those already there. All layouts share one context, whose base direction
 * `Shape` sets before it makes the first of them. Glyphs keep only a font pointer and numbers, so
 * a block outlives its layouts.
 */
#include "Toolkit/Text/TextBlock.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Assets.h"
#include "Core/Text/Strings.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

namespace ViviruZI::Toolkit {
namespace {

constexpr std::string_view IconFamily = "Font Awesome 6 Free";
/// Of our text and icon fonts alike, in ems. Centring this band makes a caption sit in the middle of its button.
constexpr float CapitalHeight = 0.73f;

// The deleter is a plain function pointer without a default, so it has to be passed with the
// pointer.
template <typename T>
using Holder = std::unique_ptr<T, void (*)(T*)>;

// Rounds up, so that a width never comes out narrower than asked: 10.3 pixels are 10547.2 units
// and become 10548. The clamp keeps the product, at most 1,024,000,000, within an int.
int ToUnits(float pixels)
{
    return static_cast<int>(std::ceil(std::clamp(pixels, -1e6f, 1e6f) * PANGO_SCALE));
}

float ToPixels(int units)
{
    return static_cast<float>(units) / PANGO_SCALE;
}

/// Without hinting or rounding, a text takes the same room at every scale.
PangoContext* SharedContext()
{
    static PangoContext* const context = [] {
        // A null configuration means the current one: the icon font is there for this process
        // without being installed.
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(AssetPath("fonts/fa-solid-900.ttf").c_str()));
        PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
        const Holder<cairo_font_options_t> options(cairo_font_options_create(), cairo_font_options_destroy);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(created, options.get());
        // Pango rounds glyph positions to whole pixels by default, even with metric hinting off,
        // so both have to be switched off.
        pango_context_set_round_glyph_positions(created, false);
        return created;
    }();
    return context;
}

} // namespace

void TextBlock::PrepareFonts()
{
    // Fontconfig may be set up on any thread; the first text on the main thread then finds it ready.
    MainLoop::Current().Workers().Run([] { FcInit(); }).Forget();
}

namespace {

// Takes one reference per font, however many runs use it, and never gives it back. The set is
// never destroyed either, so it stays usable while the program exits. Null passes through.
FontHandle Keep(PangoFont* font)
{
    static auto& kept = *new std::set<PangoFont*>;
    if (font && kept.insert(font).second)
        g_object_ref(font);
    return font;
}

void SetFont(PangoLayout* layout, const ComputedStyle& style)
{
    const bool isIcons = style.FontFamily == "icons" || style.FontFamily == IconFamily;
    const Holder<PangoFontDescription> font(pango_font_description_new(), pango_font_description_free);
    // Pango tries the families in order, so a character that the first one lacks comes from Inter
    // or Noto Sans.
    pango_font_description_set_family(
        font.get(), ((isIcons ? std::string(IconFamily) : style.FontFamily) + ",Inter,Noto Sans").c_str());
    pango_font_description_set_absolute_size(font.get(), ToUnits(std::clamp(style.FontSize, 1.0f, 2000.0f)));
    // Icons stay at 900 whatever the style says. Other weights snap to whole hundreds from 100 to
    // 900: 1000 gives 10, is held to 9 and becomes 900.
    const int weight = isIcons ? 900 : std::clamp(static_cast<int>(std::lround(style.FontWeight / 100)), 1, 9) * 100;
    pango_font_description_set_weight(font.get(), static_cast<PangoWeight>(weight));
    pango_font_description_set_style(font.get(),
                                     style.FontStyle == FontStyle::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font.get());
}

/// One stretch between line breaks. A hanging indent is set as a tab to the indented text.
class Paragraph {
public:
    // Keeps references, so the text and the style must outlive the paragraph. The tab goes in
    // before the attributes are set, because their indices count it.
    Paragraph(const RichText& text, size_t start, size_t end, const ComputedStyle& style)
        : _text(text), _style(style), _start(start), _end(end)
    {
        auto content = text.Text.substr(start, end - start);
        // Only the first indent of the paragraph counts. With a bullet of three bytes and a space
        // before the indented span, the tab goes in at byte 4.
        for (size_t at = start; at < end && _indent == 0; ++at) {
            if ((_indent = text.StyleAt(at).Indent) > 0)
                content.insert(_tabAt = at - start, 1, '\t');
        }
        SetFont(Layout(), style);
        pango_layout_set_text(Layout(), content.data(), static_cast<int>(content.size()));
        pango_layout_set_auto_dir(Layout(), style.Direction == WritingDirection::Auto);
        SetAttributes();
        if (_indent > 0) {
            const Holder<PangoTabArray> tabs(
                pango_tab_array_new_with_positions(1, false, PANGO_TAB_LEFT, ToUnits(_indent)), pango_tab_array_free);
            pango_layout_set_tabs(Layout(), tabs.get());
            // A negative indent moves in every line but the first. At 20 pixels the marker stands
            // at 0, the tab carries on to 20, and wrapped lines start at 20 too.
            pango_layout_set_indent(Layout(), -ToUnits(_indent));
        }
    }

    void Break(float width, int maxLines)
    {
        const bool wraps = _style.WhiteSpace == WhiteSpace::Normal;
        if (std::isfinite(width) && (wraps || maxLines > 0)) {
            // Pango reads a width of -1 as no limit, so a room of zero or less is raised to one
            // pixel.
            pango_layout_set_width(Layout(), ToUnits(std::max(width, 1.0f)));
            pango_layout_set_wrap(Layout(), PANGO_WRAP_WORD_CHAR);
        }
        if (maxLines > 0) {
            pango_layout_set_ellipsize(Layout(), PANGO_ELLIPSIZE_END);
            // A negative height counts lines, where a positive one would be a measure. Text that
            // does not wrap gets one line.
            pango_layout_set_height(Layout(), wraps ? -maxLines : -1);
        }
    }

    int LineCount() const { return pango_layout_get_line_count(Layout()); }

    /// A paragraph has no breaks of its own, so a second line means that it wrapped.
    bool IsFitted() const { return LineCount() > 1 || pango_layout_is_ellipsized(Layout()); }

    /// For the last paragraph shown when others follow, of which Pango knows nothing.
    void EndInEllipsis()
    {
        // Setting the text lays it out again within the same width and line limit, so a last line
        // that is already full is cut to make room for the ellipsis.
        const auto content = std::string(pango_layout_get_text(Layout())) + "…";
        pango_layout_set_text(Layout(), content.data(), static_cast<int>(content.size()));
    }

    void AppendLines(TextBlock& block) const
    {
        float indent = 0;
        for (const GSList* node = pango_layout_get_lines_readonly(Layout()); node; node = node->next) {
            // The glyphs of a Pango line leave out the layout's indent. The exchange yields 0 for
            // the first line and the indent for those after it.
            auto line = ReadLine(*static_cast<PangoLayoutLine*>(node->data), std::exchange(indent, _indent));
            line.Top = block.Size.y;
            line.Baseline += line.Top;
            block.Size = {std::max(block.Size.x, line.Width), line.Top + line.Height};
            block.Lines.push_back(std::move(line));
        }
    }

private:
    PangoLayout* Layout() const { return _layout.get(); }

    void SetAttributes() const
    {
        const Holder<PangoAttrList> list(pango_attr_list_new(), pango_attr_list_unref);
        pango_attr_list_insert(list.get(), pango_attr_insert_hyphens_new(false));
        if (_style.LetterSpacing != 0)
            pango_attr_list_insert(list.get(), pango_attr_letter_spacing_new(ToUnits(_style.LetterSpacing)));
        // Finds the span that holds the start: with spans at 0, 5 and 9 and a start of 5, the
        // bound is the one at 9 and the one before it is right. This needs spans in ascending
        // order, the first of them at 0.
        const auto first = std::prev(std::ranges::upper_bound(_text.Spans, _start, {}, &RichText::Span::Start));
        for (auto span = first; span != _text.Spans.end() && span->Start < _end; ++span) {
            const auto add = [&](PangoAttribute* attribute) {
                attribute->start_index = ToLayoutIndex(span->Start);
                attribute->end_index = ToLayoutIndex(span + 1 == _text.Spans.end() ? _end : (span + 1)->Start);
                pango_attr_list_insert(list.get(), attribute);
            };
            if (span->Style.IsBold)
                add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
            if (span->Style.IsItalic)
                add(pango_attr_style_new(PANGO_STYLE_ITALIC));
            if (const float size = span->Style.FontSize(_style.FontSize); size != _style.FontSize)
                add(pango_attr_size_new_absolute(ToUnits(std::max(size, 1.0f))));
        }
        pango_layout_set_attributes(Layout(), list.get());
    }

    // Clamps to the paragraph, then steps over the inserted tab. With a start of 10 and the tab at
    // 2, source 12 stays at 2, in front of the tab, and 13 becomes 4. Without a tab `_tabAt` is
    // the largest value, and nothing shifts.
    guint ToLayoutIndex(size_t source) const
    {
        const size_t index = std::clamp(source, _start, _end) - _start;
        return static_cast<guint>(index + (index > _tabAt));
    }

    // The way back: in the same example the tab at 2 and the character at 3 both give source 12.
    size_t ToSource(int layoutIndex) const
    {
        const auto index = static_cast<size_t>(std::max(layoutIndex, 0));
        return _start + index - (index > _tabAt);
    }

    TextBlock::Line ReadLine(const PangoLayoutLine& from, float indent) const
    {
        TextBlock::Line line{.Width = indent};
        float fontSize = 0;
        for (const GSList* node = from.runs; node; node = node->next) {
            const auto& run = *static_cast<PangoGlyphItem*>(node->data);
            const FontHandle font = Keep(run.item->analysis.font);
            for (int i = 0; i < run.glyphs->num_glyphs; ++i) {
                const auto& [id, geometry, attributes] = run.glyphs->glyphs[i];
                // Clusters count bytes from the start of their run, and the run's offset counts
                // from the start of the layout.
                const size_t source = ToSource(run.item->offset + run.glyphs->log_clusters[i]);
                // An empty glyph keeps its advance but gets no font. An odd bidi level means right
                // to left.
                line.Glyphs.push_back({id == PANGO_GLYPH_EMPTY ? nullptr : font,
                                       id,
                                       line.Width,
                                       ToPixels(geometry.width),
                                       {ToPixels(geometry.x_offset), ToPixels(geometry.y_offset)},
                                       source,
                                       run.item->analysis.level % 2 == 1});
                line.Width += ToPixels(geometry.width);
                fontSize = std::max(fontSize, _text.StyleAt(source).FontSize(_style.FontSize));
            }
        }
        // A line without glyphs takes its size from the style where it starts, so an empty line
        // still has a height.
        const auto& opening = _text.StyleAt(ToSource(from.start_index));
        if (fontSize == 0)
            fontSize = opening.FontSize(_style.FontSize);
        // Scales the label's line height to the largest text on the line. For a 20 pixel label
        // with a height of 24, a 30 pixel span gives 36. The baseline is then (36 + 21.9) / 2 =
        // 28.95, which leaves 7.05 above the capitals and below them.
        line.Height = LineHeightOf(_style) * opening.LineHeightFactor * fontSize / std::max(_style.FontSize, 1.0f);
        line.Baseline = (line.Height + CapitalHeight * fontSize) / 2;
        return line;
    }

    const RichText& _text;
    const ComputedStyle& _style;
    size_t _start, _end;
    size_t _tabAt = std::string::npos;
    float _indent = 0;
    Holder<PangoLayout> _layout{pango_layout_new(SharedContext()), [](PangoLayout* layout) { g_object_unref(layout); }};
};

std::atomic<std::uint64_t> ShapedTexts = 0;
std::atomic<std::uint64_t> ShapedBytes = 0;

} // namespace

ShapingTally TextBlock::Shaped()
{
    // Relaxed order will do for plain totals, but the two are read separately and may be a text
    // apart.
    return {ShapedTexts.load(std::memory_order_relaxed), ShapedBytes.load(std::memory_order_relaxed)};
}

TextBlock TextBlock::Shape(const RichText& text, const ComputedStyle& style, float width, int maxLines)
{
    TextBlock block;
    if (text.Text.empty())
        return block;
    ShapedTexts.fetch_add(1, std::memory_order_relaxed);
    ShapedBytes.fetch_add(text.Text.size(), std::memory_order_relaxed);
    pango_context_set_base_dir(SharedContext(), style.Direction == WritingDirection::RightToLeft ? PANGO_DIRECTION_RTL
                                                                                                 : PANGO_DIRECTION_LTR);
    // The `<=` gives a text that ends in a break its last, empty line: for "a\n" the second round
    // starts at 2, the size, and shapes an empty paragraph.
    for (size_t start = 0; start <= text.Text.size();) {
        const int linesLeft = maxLines - static_cast<int>(block.Lines.size());
        if (maxLines > 0 && linesLeft <= 0) {
            block.IsFitted = true;
            break;
        }
        const size_t end = std::min(text.Text.find('\n', start), text.Text.size());
        Paragraph paragraph(text, start, end, style);
        paragraph.Break(width, std::max(linesLeft, 0));
        block.IsFitted = block.IsFitted || paragraph.IsFitted();
        // The paragraph has used up the last line allowed. What follows it calls for an ellipsis
        // only if it is more than blanks.
        if (maxLines > 0 && paragraph.LineCount() == linesLeft && !IsBlank(std::string_view(text.Text).substr(end))) {
            paragraph.EndInEllipsis();
            block.IsFitted = true;
        }
        paragraph.AppendLines(block);
        start = end + 1;
    }
    return block;
}

// Auto counts as 120 %, so a font of 20 pixels gets lines of 24.
float LineHeightOf(const ComputedStyle& style)
{
    return (style.LineHeight == Auto ? Percent(120) : style.LineHeight).Of(style.FontSize);
}

} // namespace ViviruZI::Toolkit
