#include "Engine/Media/SubtitleTrack.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/LogCategories.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace ViviruZI::Engine {
namespace {

std::string Transcode(std::string_view bytes, const char* encoding)
{
    std::string text;
    icu::UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding).toUTF8String(text);
    return text;
}

/// A file cut short can end inside a character, which says nothing about the encoding of the rest.
std::string_view WithoutCutCharacter(std::string_view bytes)
{
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

std::vector<std::string> TrimmedLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(Trim(std::string_view(text).substr(start, end - start)));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::optional<unsigned> ReadNumber(std::string_view& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{})
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

double ReadFraction(std::string_view& text)
{
    double fraction = 0;
    double weight = 0.1;
    for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; text.remove_prefix(1), weight /= 10)
        fraction += (text.front() - '0') * weight;
    return fraction;
}

/// Reads "01:02:03,456", and the forms that other tools write: "02:03,456" without the hours, a full stop for the
/// comma, "01:02:03:456" with a colon before the milliseconds, and "01:02:03" without them. Ignores what follows.
std::optional<double> ParseTimestamp(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    std::vector<unsigned> fields;
    for (;;) {
        const auto field = ReadNumber(text);
        if (!field)
            return std::nullopt;
        fields.push_back(*field);
        if (fields.size() == 4 || !text.starts_with(':'))
            break;
        text.remove_prefix(1);
    }

    double fraction = 0;
    if (text.starts_with(',') || text.starts_with('.')) {
        text.remove_prefix(1);
        fraction = ReadFraction(text);
    } else if (fields.size() == 4) {
        fraction = fields.back() / 1000.0;
        fields.pop_back();
    } else if (fields.size() == 2) {
        // Hours and minutes, or minutes and seconds: no reader can tell.
        return std::nullopt;
    }
    if (fields.size() < 2 || fields.size() > 3 || !(text.empty() || text.starts_with(' ') || text.starts_with('\t')))
        return std::nullopt;

    double seconds = 0;
    for (const unsigned field : fields)
        seconds = seconds * 60 + field;
    return seconds + fraction;
}

constexpr std::string_view Arrow = "-->";

bool IsTimingLine(std::string_view line)
{
    return line.find(Arrow) != line.npos && line.front() >= '0' && line.front() <= '9';
}

bool IsNumber(std::string_view line)
{
    return !line.empty() && line.find_first_not_of("0123456789") == line.npos;
}

/// What the label would read as the start of a tag, where the file meant the character itself.
constexpr std::string_view LiteralLessThan = "<noparse><</noparse>";

/// The entities that subtitle editors write, most of them for want of a character in an old encoding.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> NamedEntities{{
    {"amp", "&"},    {"lt", LiteralLessThan}, {"gt", ">"},     {"quot", "\""},  {"apos", "'"},   {"nbsp", "\u00A0"},
    {"hellip", "…"}, {"mdash", "—"},          {"ndash", "–"},  {"lsquo", "‘"},  {"rsquo", "’"},  {"ldquo", "“"},
    {"rdquo", "”"},  {"bdquo", "„"},          {"laquo", "«"},  {"raquo", "»"},  {"iexcl", "¡"},  {"iquest", "¿"},
    {"deg", "°"},    {"euro", "€"},           {"copy", "©"},   {"reg", "®"},    {"trade", "™"},  {"shy", "\u00AD"},
    {"auml", "ä"},   {"ouml", "ö"},           {"uuml", "ü"},   {"Auml", "Ä"},   {"Ouml", "Ö"},   {"Uuml", "Ü"},
    {"szlig", "ß"},  {"eacute", "é"},         {"egrave", "è"}, {"agrave", "à"}, {"ccedil", "ç"}, {"ntilde", "ñ"},
}};

std::optional<std::string> DecodeEntity(std::string_view name)
{
    if (name.starts_with('#')) {
        name.remove_prefix(1);
        const bool isHex = name.starts_with('x') || name.starts_with('X');
        name.remove_prefix(isHex ? 1 : 0);
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value, isHex ? 16 : 10);
        if (error != std::errc{} || end != name.data() + name.size() || value == 0 || value > 0x10FFFF ||
            (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        const auto code = static_cast<char32_t>(value);
        return code == U'<' ? std::string(LiteralLessThan) : ToUtf8({&code, 1});
    }
    const auto* found = std::ranges::find(NamedEntities, name, &std::pair<std::string_view, std::string_view>::first);
    return found == NamedEntities.end() ? std::nullopt : std::optional<std::string>(found->second);
}

/// Leaves what is no entity as it is written, since an ampersand on its own is common.
std::string WithEntitiesDecoded(std::string_view line)
{
    constexpr std::size_t LongestEntity = 10;
    std::string text;
    for (std::size_t at; (at = line.find('&')) != line.npos;) {
        text += line.substr(0, at);
        line.remove_prefix(at);
        const std::size_t end = line.substr(0, LongestEntity).find(';');
        const auto decoded = end == line.npos ? std::nullopt : DecodeEntity(line.substr(1, end - 1));
        text += decoded ? *decoded : "&";
        line.remove_prefix(decoded ? end + 1 : 1);
    }
    return text += line;
}

/// Drops positioning codes such as `{\an8}`, which some editors leave in and no label understands, with the space
/// that stood on one side of them.
std::string WithoutOverrides(std::string line)
{
    for (std::size_t start; (start = line.find("{\\")) != line.npos;) {
        const std::size_t end = line.find('}', start);
        if (end == line.npos)
            break;
        line.erase(start, end - start + 1);
        if (start > 0 && start < line.size() && line[start - 1] == ' ' && line[start] == ' ')
            line.erase(start, 1);
    }
    return Trim(line);
}

void AppendLine(std::string& text, std::string_view line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

/// The lines from `first` up to a blank one, or up to the next cue where the blank line was forgotten.
std::string CueText(const std::vector<std::string>& lines, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < lines.size() && !lines[i].empty() && !IsTimingLine(lines[i]); ++i) {
        if (IsNumber(lines[i]) && i + 1 < lines.size() && IsTimingLine(lines[i + 1]))
            break;
        if (const std::string line = WithoutOverrides(WithEntitiesDecoded(lines[i])); !line.empty())
            AppendLine(text, line);
    }
    return text;
}

} // namespace

std::string SubtitleTrack::Decode(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Transcode(WithoutCutCharacter(bytes.substr(3)), "UTF-8");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return Transcode(bytes, "UTF-16");
    if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'))
        return Transcode(bytes, bytes[0] == '\0' ? "UTF-16BE" : "UTF-16LE");

    // Only well-formed UTF-8 survives the round trip.
    const std::string_view whole = WithoutCutCharacter(bytes);
    std::string text = Transcode(whole, "UTF-8");
    return text == whole ? text : Transcode(bytes, "windows-1252");
}

SubtitleTrack SubtitleTrack::Parse(std::string_view bytes)
{
    const std::vector<std::string> lines = TrimmedLines(Decode(bytes));
    SubtitleTrack track;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!IsTimingLine(line))
            continue;
        // The arrow ends the start time, with or without a space before it.
        const std::size_t arrow = line.find(Arrow);
        const auto start = ParseTimestamp(line.substr(0, arrow));
        const auto end = ParseTimestamp(line.substr(arrow + Arrow.size()));
        std::string text = CueText(lines, i + 1);
        if (!start || !end || *start >= *end)
            ++track._skipped;
        else if (!text.empty())
            track._cues.push_back({*start, *end, std::move(text)});
    }
    std::ranges::stable_sort(track._cues, {}, &Cue::Start);
    return track;
}

std::optional<SubtitleTrack> SubtitleTrack::Load(const std::filesystem::path& path)
{
    try {
        SubtitleTrack track = Parse(Files::ReadAll(path));
        if (track._skipped > 0)
            Log::Warning(Logs::Plain,
                         "Skipped {} of {} cues of the subtitles '{}', whose times cannot be read or run backwards",
                         track._skipped, track._cues.size() + static_cast<std::size_t>(track._skipped), path.string());
        return track;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string SubtitleTrack::TextAt(double seconds) const
{
    std::string text;
    for (const Cue& cue : _cues) {
        if (cue.Start > seconds)
            break;
        if (seconds < cue.End)
            AppendLine(text, cue.Text);
    }
    return text;
}

} // namespace ViviruZI::Engine
