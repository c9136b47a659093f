/*
 * Splits markup into plain text and spans that say from which byte on a style holds. Sanitized
 * evens out the line breaks first, then Parser walks from one "<" to the next and keeps a list of
 * open tags. Whatever it does not accept as a tag stays in the text as written. StyleAt relies on
 * the spans being sorted with the first at 0, and Parser and Abridge keep them so.
 */
#include "Toolkit/Text/RichText.h"

#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"

#include <algorithm>
#include <map>

namespace ViviruZI::Toolkit {
namespace {

constexpr auto None = std::string_view::npos;
/// Authored text is not trusted to keep within reason.
constexpr size_t LongestTag = 2048;
constexpr size_t DeepestNesting = 32;
// Compared before a percentage is divided, so it also limits a factor to 4.
constexpr float LargestSize = 400;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "\r\n" is replaced first, or it would become two line breaks.
std::string Sanitized(std::string_view text)
{
    auto characters = ToCodePoints(ReplaceAll(text, "\r\n", "\n"));
    std::ranges::replace_if(
        characters, [](char32_t c) { return c == U'\r' || c == U'\u2028' || c == U'\u2029'; }, U'\n');
    std::erase(characters, U'\0');
    return ToUtf8(characters);
}

std::optional<Color> ParseColor(const std::string& value)
{
    static const std::map<std::string, const char*> names{{"black", "#000"},    {"white", "#fff"}, {"red", "#f00"},
                                                          {"green", "#008000"}, {"blue", "#00f"},  {"yellow", "#ff0"}};
    const auto named = names.find(ToLower(value));
    return Color::FromHex(named == names.end() ? value : named->second);
}

struct Amount {
    float Value;
    bool IsPercent;
};

// "150%" gives 1.5 as a percentage, while "24px" and "24" both give 24.
std::optional<Amount> ParseAmount(std::string_view value)
{
    const bool isPercent = value.ends_with('%');
    value.remove_suffix(isPercent ? 1 : value.ends_with("px") ? 2 : 0);
    const auto number = ParseDouble(value);
    if (!number || *number < 0 || *number > LargestSize)
        return std::nullopt;
    return Amount{static_cast<float>(*number) / (isPercent ? 100 : 1), isPercent};
}

/// False when there is no such tag, or the value does not fit it.
bool Apply(SpanStyle& style, const std::string& name, const std::string& value)
{
    static const std::map<std::string, bool SpanStyle::*> switches{{"b", &SpanStyle::IsBold},
                                                                   {"i", &SpanStyle::IsItalic},
                                                                   {"u", &SpanStyle::IsUnderlined},
                                                                   {"s", &SpanStyle::IsStruck}};
    // Switches take no value: one such as <b=1> sets the field to false, and that same false
    // refuses the tag.
    if (const auto found = switches.find(name); found != switches.end())
        return (style.*found->second = value.empty());
    if (name == "color")
        return (style.Tint = ParseColor(value)).has_value();
    if (name == "link")
        return !(style.Link = value).empty();

    const auto amount = ParseAmount(value);
    // Percentages and pixels replace each other, so the innermost size counts alone and nested
    // percentages do not multiply.
    if (amount && name == "size" && amount->Value > 0) {
        style.SizeFactor = amount->IsPercent ? amount->Value : 1;
        style.Size = amount->IsPercent ? 0 : amount->Value;
    } else if (amount && name == "line-height" && amount->IsPercent) {
        style.LineHeightFactor = amount->Value;
    } else if (amount && name == "indent" && !amount->IsPercent) {
        style.Indent = amount->Value;
    } else {
        return false;
    }
    return true;
}

class Parser {
public:
    RichText Parse(std::string_view markup)
    {
        for (size_t open = 0; (open = markup.find('<')) != None;) {
            _result.Text += markup.substr(0, open);
            markup.remove_prefix(open + 1);
            // If another "<" comes before any ">", as in "a < b <i>c</i>", the first one is plain
            // text.
            const size_t close = markup.substr(0, LongestTag).find_first_of("<>");
            const auto tag = close != None && markup[close] == '>' ? markup.substr(0, close) : "";
            if (EqualsIgnoreCase(tag, "noparse")) {
                constexpr std::string_view End = "</noparse>";
                const auto rest = markup.substr(close + 1);
                // Without an end tag the search stops at the end of the text, so all the rest is
                // literal, and the min below keeps the removal within bounds.
                const auto end = std::ranges::search(rest, End, {}, AsciiLower).begin();
                const std::string_view literal(rest.begin(), end);
                _result.Text += literal;
                markup.remove_prefix(std::min(close + 1 + literal.size() + End.size(), markup.size()));
            } else if (Handle(tag)) {
                markup.remove_prefix(close + 1);
            } else {
                // Only the bracket is consumed, so the text after it is searched for tags again.
                _result.Text += '<';
            }
        }
        _result.Text += markup;
        return std::move(_result);
    }

private:
    bool Handle(std::string_view tag)
    {
        const auto name = ToLower(tag.substr(0, tag.find('=')));
        if (name == "br" || name == "br/" || name == "br /") {
            _result.Text += '\n';
            return true;
        }
        if (name.starts_with('/') ? !Close(name.substr(1)) : !Open(name, tag))
            return false;

        // Built anew from all open tags, not undone step by step. Closing a colour thus brings
        // back the outer one, and "<b><i></b>" leaves italics on.
        SpanStyle style;
        for (const auto& [openName, value] : _open)
            Apply(style, openName, value);
        // Tags with no text between them share one span, so no two spans start at the same byte.
        // The list must hold a span from the beginning.
        if (_result.Spans.back().Start < _result.Text.size())
            _result.Spans.push_back({_result.Text.size()});
        _result.Spans.back().Style = std::move(style);
        return true;
    }

    bool Open(const std::string& name, std::string_view tag)
    {
        std::string value(tag.find('=') == None ? "" : tag.substr(tag.find('=') + 1));
        if (value.size() > 1 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Tried on a throwaway style because Apply changes fields even when it refuses. A tag
        // beyond the nesting limit is refused too and stays visible as text.
        if (SpanStyle trial; _open.size() == DeepestNesting || !Apply(trial, name, value))
            return false;
        _open.emplace_back(name, value);
        return true;
    }

    bool Close(const std::string& name)
    {
        const auto latest =
            std::find_if(_open.rbegin(), _open.rend(), [&](const auto& tag) { return tag.first == name; });
        if (latest == _open.rend())
            return false;
        // base() of a reverse iterator points one element further on, so it is advanced first to
        // erase the tag that was found.
        _open.erase(std::next(latest).base());
        return true;
    }

    RichText _result;
    std::vector<std::pair<std::string, std::string>> _open;
};

} // namespace

RichText RichText::Parse(std::string_view markup)
{
    return Parser().Parse(Sanitized(markup));
}

RichText RichText::Plain(std::string_view text)
{
    return {Sanitized(text)};
}

const SpanStyle& RichText::StyleAt(size_t offset) const
{
    // Takes the last span that starts at or before the offset.
    return std::prev(std::ranges::upper_bound(Spans, offset, {}, &Span::Start))->Style;
}

void RichText::Abridge(size_t characters, bool wasCut)
{
    size_t end = 0;
    for (size_t seen = 0; end < Text.size(); ++end) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // never splits one. With a limit of 2, "abc" ends up as "ab…".
        const bool startsCharacter = (static_cast<unsigned char>(Text[end]) & 0xC0) != 0x80;
        if (startsCharacter && seen++ == characters)
            break;
    }
    if (end == Text.size() && !wasCut)
        return;

    Text.resize(end);
    // The span at 0 stays even when no text is left, because StyleAt needs it. The ellipsis takes
    // the style of the last span kept.
    std::erase_if(Spans, [&](const Span& span) { return span.Start > 0 && span.Start >= end; });
    Text += "…";
}

} // namespace ViviruZI::Toolkit
