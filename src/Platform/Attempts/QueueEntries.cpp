/*
 * Reads a queue file's text first as one JSON array and, only if that yields none, piece by piece.
 * The second pass walks the array with ValueEnd, which finds where a value stops without parsing
 * it, and sorts each piece into Readable or Unreadable. The array's own brackets, commas and the
 * space between pieces are dropped.
 */
#include "Platform/Attempts/QueueEntries.h"

#include "Core/Json/Json.h"

#include <cctype>

namespace ViviruZI::Platform {
namespace {

bool IsSpace(char c)
{
    // The cast matters: std::isspace is undefined for a negative char, such as a byte of UTF-8
    // text may be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

size_t SkipSpace(std::string_view text, size_t at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

/// Where the value that starts at `begin` ends, or npos when the text ends first.
size_t ValueEnd(std::string_view text, size_t begin)
{
    int depth = 0;
    bool inString = false;
    for (size_t at = begin; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"' && (inString = false, depth == 0))
                return at + 1;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // This bracket belongs to the enclosing array: for 12] the end is 2, the index of the
            // bracket.
            if (depth == 0)
                return at;
            if (--depth == 0)
                return at + 1;
        } else if (depth == 0 && (c == ',' || IsSpace(c))) {
            return at;
        }
    }
    return std::string_view::npos;
}

} // namespace

QueueEntries QueueEntries::Read(std::string_view text)
{
    QueueEntries entries;
    try {
        if (auto whole = Json::Read<std::optional<std::vector<PendingAttempt>>>(text)) {
            entries.Readable = std::move(*whole);
            return entries;
        }
    } catch (const JsonError&) {
    }

    entries.IsDamaged = true;
    size_t at = SkipSpace(text, 0);
    // Text that does not open an array is kept whole as one piece.
    if (at == text.size() || text[at] != '[') {
        entries.Unreadable.emplace_back(text);
        return entries;
    }
    for (++at;;) {
        at = SkipSpace(text, at);
        if (at == text.size())
            return entries;
        if (text[at] == ']') {
            if (const size_t rest = SkipSpace(text, at + 1); rest < text.size())
                entries.Unreadable.emplace_back(text.substr(rest));
            return entries;
        }
        if (text[at] == ',') {
            ++at;
            continue;
        }

        const size_t end = ValueEnd(text, at);
        // The text was cut inside this value: [{"a":1},{"b" gives {"a":1} as one piece and keeps
        // {"b" as unreadable.
        if (end == std::string_view::npos) {
            entries.Unreadable.emplace_back(text.substr(at));
            return entries;
        }
        // A closing brace without its opening one.
        const auto piece = text.substr(at, std::max(end, at + 1) - at);
        if (auto attempt = Json::TryRead<PendingAttempt>(piece))
            entries.Readable.push_back(std::move(*attempt));
        else
            entries.Unreadable.emplace_back(piece);
        at += piece.size();
    }
}

} // namespace ViviruZI::Platform
