/*
 * Handles UTF-8 by decoding one code point at a time with ICU's macros: Next reads and moves an
 * offset, Append encodes, and the functions for case, white space and UTF-16 length loop over
 * them. Malformed bytes are read as U+FFFD. Plain searching, splitting and replacing compare bytes
 * and decode nothing.
 */
#include "Core/Text/Strings.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf8.h>

#include <memory>

namespace ViviruZI::inline Core {
namespace {

/// Reads the character at `offset` and moves past it.
char32_t Next(std::string_view text, size_t& offset)
{
    UChar32 character = 0;
    // Needs `offset` below the text's size. It moves on by at least one byte even over malformed
    // input, and the loops that call this rely on that to end.
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(text.data()), offset, text.size(), character);
    return static_cast<char32_t>(character);
}

void Append(std::string& text, char32_t character)
{
    uint8_t bytes[U8_MAX_LENGTH];
    size_t length = 0;
    // The macro checks neither the room nor the value: the buffer fits the longest encoding, and
    // the caller must pass a valid code point.
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(reinterpret_cast<const char*>(bytes), length);
}

std::string MapCharacters(std::string_view text, UChar32 (*map)(UChar32))
{
    std::string mapped;
    // Only a first estimate, since a mapped character may take more or fewer bytes than the
    // original.
    mapped.reserve(text.size());
    for (size_t offset = 0; offset < text.size();)
        Append(mapped, static_cast<char32_t>(map(static_cast<UChar32>(Next(text, offset)))));
    return mapped;
}

size_t Utf16Units(char32_t character)
{
    // Code points above U+FFFF take a surrogate pair.
    return character > 0xFFFF ? 2 : 1;
}

} // namespace

/// Only the white space at either end is read: a long text costs no more than its copy.
std::string Trim(std::string_view text)
{
    size_t first = 0;
    // `first` moves only once a character has proved to be white space, so after the break it
    // still marks the start of the first character to keep.
    for (size_t offset = 0; offset < text.size(); first = offset) {
        if (!u_isUWhiteSpace(static_cast<UChar32>(Next(text, offset))))
            break;
    }
    size_t end = text.size();
    while (end > first) {
        // The last character starts at most three continuation bytes back; bytes that do not make one character that
        // ends here read as no space, as they do forwards.
        size_t start = end - 1;
        // For a no-break space, bytes C2 A0, this steps back once, from A0 to C2, and Next then
        // ends exactly at `end`.
        while (start > first && end - start < U8_MAX_LENGTH && U8_IS_TRAIL(static_cast<uint8_t>(text[start])))
            --start;
        size_t offset = start;
        const auto character = static_cast<UChar32>(Next(text, offset));
        if (offset != end || !u_isUWhiteSpace(character))
            break;
        end = start;
    }
    return std::string(text.substr(first, end - first));
}

bool IsBlank(std::string_view text)
{
    for (size_t offset = 0; offset < text.size();) {
        if (!u_isUWhiteSpace(static_cast<UChar32>(Next(text, offset))))
            return false;
    }
    return true;
}

std::string ToLower(std::string_view text)
{
    return MapCharacters(text, u_tolower);
}

std::string ToUpper(std::string_view text)
{
    return MapCharacters(text, u_toupper);
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right)
{
    size_t leftOffset = 0, rightOffset = 0;
    while (leftOffset < left.size() && rightOffset < right.size()) {
        // Compares code points, not bytes, because the two cases of a letter can differ in encoded
        // length. Mapping is one to one, so "ß" does not equal "SS".
        if (u_toupper(static_cast<UChar32>(Next(left, leftOffset))) !=
            u_toupper(static_cast<UChar32>(Next(right, rightOffset))))
            return false;
    }
    // If only one side is used up, it is merely the start of the other.
    return leftOffset == left.size() && rightOffset == right.size();
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part)
{
    // Both sides are copied in upper case first. An empty part is found in any text.
    return Contains(ToUpper(text), ToUpper(part));
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view start)
{
    return ToUpper(text).starts_with(ToUpper(start));
}

int CompareForDisplay(std::string_view left, std::string_view right)
{
    UErrorCode status = U_ZERO_ERROR;
    // Opened on the first call and shared by later ones; the language makes this initialisation
    // thread-safe. If opening fails, every call compares bytes instead.
    static const std::unique_ptr<UCollator, void (*)(UCollator*)> collator(ucol_open("", &status), ucol_close);
    if (!collator)
        return left.compare(right);
    return ucol_strcollUTF8(collator.get(), left.data(), static_cast<int32_t>(left.size()), right.data(),
                            static_cast<int32_t>(right.size()), &status);
}

size_t Utf16Length(std::string_view text)
{
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();)
        units += Utf16Units(Next(text, offset));
    return units;
}

std::string Utf16Prefix(std::string_view text, size_t units)
{
    size_t end = 0;
    // `end` follows `offset` only after a character has fitted. With 2 units, "a" followed by an
    // emoji counts 1, then 3, so the loop breaks and only "a" is returned.
    for (size_t offset = 0, used = 0; offset < text.size(); end = offset) {
        used += Utf16Units(Next(text, offset));
        if (used > units)
            break;
    }
    return std::string(text.substr(0, end));
}

std::u32string ToCodePoints(std::string_view text)
{
    std::u32string codePoints;
    for (size_t offset = 0; offset < text.size();)
        codePoints += Next(text, offset);
    return codePoints;
}

std::string ToUtf8(std::u32string_view codePoints)
{
    std::string text;
    // Append does not check its input, so surrogates and values beyond Unicode's range are
    // replaced before they reach it.
    for (const char32_t character : codePoints)
        Append(text, character > 0x10FFFF || U_IS_SURROGATE(character) ? U'\uFFFD' : character);
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    // "a,,b" gives "a", an empty piece and "b". What follows the last separator is added after the
    // loop, even when it is empty.
    for (size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        pieces.emplace_back(text.substr(0, end));
    pieces.emplace_back(text);
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator)
{
    return fmt::to_string(fmt::join(pieces, separator));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string replaced;
    // An empty `from` would match at 0 forever, so it leaves the text unchanged. Replacements go
    // straight to the output and are not searched again, so replacing "a" with "aa" ends.
    for (size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        replaced.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return replaced.append(text);
}

} // namespace ViviruZI::inline Core
