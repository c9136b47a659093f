#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Cutting up the text of a sheet. Parentheses and quotes always hold their content together.
namespace ViviruZI::Toolkit::Css {

bool IsNameCharacter(char c);
std::string_view Strip(std::string_view text);
std::string_view Unquote(std::string_view text);

/// The first of `characters` outside parentheses and quotes, or npos.
std::size_t FindOutside(std::string_view text, std::string_view characters, std::size_t from = 0);

/// The stripped pieces between separators, without the empty ones.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators);
std::vector<std::string_view> Words(std::string_view text);

/// Whether the text is `name(...)`, and its arguments when it is.
bool IsCall(std::string_view text, std::string_view name);
std::vector<std::string_view> Arguments(std::string_view call);

/// Blanks the comments out, so that everything else keeps its line.
std::string WithoutComments(std::string_view text);

/// The line, from 1, of an offset in a text.
int LineAt(std::string_view text, std::size_t offset);

} // namespace ViviruZI::Toolkit::Css
