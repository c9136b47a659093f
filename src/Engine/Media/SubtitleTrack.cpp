#include "Engine/Media/SubtitleTrack.h"

#include "Core/Files/Files.h"
#include "Core/Text/Strings.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>

namespace ViviruZI::Engine {
namespace {

std::string Transcode(std::string_view bytes, const char* encoding)
{
    std::string text;
    icu::UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding).toUTF8String(text);
    return text;
}

std::string Decode(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Transcode(bytes.substr(3), "UTF-8");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return Transcode(bytes, "UTF-16");
    if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'))
        return Transcode(bytes, bytes[0] == '\0' ? "UTF-16BE" : "UTF-16LE");

    // Only well-formed UTF-8 survives the round trip.
    std::string text = Transcode(bytes, "UTF-8");
    return text == bytes ? text : Transcode(bytes, "windows-1252");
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

/// Reads "01:02:03,456", ignoring whatever follows it.
std::optional<double> ParseTimestamp(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    double seconds = 0;
    for (int field = 0; field < 3; ++field) {
        if (field > 0) {
            if (!text.starts_with(':'))
                return std::nullopt;
            text.remove_prefix(1);
        }
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{})
            return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        seconds = seconds * 60 + value;
    }

    if (text.starts_with(',') || text.starts_with('.')) {
        double weight = 0.1;
        for (std::size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, weight /= 10)
            seconds += (text[i] - '0') * weight;
    } else if (!text.empty() && !text.starts_with(' ')) {
        return std::nullopt;
    }
    return seconds;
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

/// Drops positioning codes such as `{\an8}`, which some editors leave in and no label understands.
std::string WithoutOverrides(std::string line)
{
    for (std::size_t start; (start = line.find("{\\")) != line.npos;) {
        const std::size_t end = line.find('}', start);
        if (end == line.npos)
            break;
        line.erase(start, end - start + 1);
    }
    return line;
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
        AppendLine(text, WithoutOverrides(lines[i]));
    }
    return text;
}

} // namespace

SubtitleTrack SubtitleTrack::Parse(std::string_view bytes)
{
    const std::vector<std::string> lines = TrimmedLines(Decode(bytes));
    SubtitleTrack track;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!IsTimingLine(line))
            continue;
        const auto start = ParseTimestamp(line);
        const auto end = ParseTimestamp(line.substr(line.find(Arrow) + Arrow.size()));
        std::string text = CueText(lines, i + 1);
        if (start && end && *start < *end && !text.empty())
            track._cues.push_back({*start, *end, std::move(text)});
    }
    std::ranges::stable_sort(track._cues, {}, &Cue::Start);
    return track;
}

std::optional<SubtitleTrack> SubtitleTrack::Load(const std::filesystem::path& path)
{
    try {
        return Parse(Files::ReadAll(path));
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
