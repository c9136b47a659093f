#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// All text is UTF-8. Nothing here depends on the locale, and malformed bytes are tolerated.
namespace ViviruZI::inline Core {

/// Without Unicode white space at either end.
std::string Trim(std::string_view text);
/// Empty or nothing but white space.
bool IsBlank(std::string_view text);

/// One character for one character, so "ß" stays as it is.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool Contains(std::string_view text, std::string_view part);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool StartsWithIgnoreCase(std::string_view text, std::string_view start);

/// Negative, zero or positive by the order of a dictionary, for lists that people read.
int CompareForDisplay(std::string_view left, std::string_view right);

/// The length in UTF-16 units, which is how the platform counts characters.
size_t Utf16Length(std::string_view text);
/// The start of the text up to that many UTF-16 units, never half a character.
std::string Utf16Prefix(std::string_view text, size_t units);

std::u32string ToCodePoints(std::string_view text);
std::string ToUtf8(std::u32string_view codePoints);

/// Empty pieces are kept, so there is always at least one.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

inline bool IsNullOrEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

} // namespace ViviruZI::inline Core
