/*
 * Splits style text into pieces without copying: `Pieces` cuts at what `FindOutside` finds and
 * strips each part, and `Words` and `Arguments` are `Pieces` with fixed separators. The views
 * returned point into the text passed in, which must outlive them. Only `WithoutComments` builds a
 * new string.
 */
#include "Toolkit/Style/CssText.h"

#include <algorithm>

namespace ViviruZI::Toolkit::Css {
namespace {

constexpr std::string_view Spaces = " \t\r\n";

}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string_view Strip(std::string_view text)
{
    const auto first = text.find_first_not_of(Spaces);
    // Blank text gives an empty view at its end, still inside the original text.
    if (first == std::string_view::npos)
        return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(Spaces) - first + 1);
}

std::string_view Unquote(std::string_view text)
{
    // The length test keeps a lone quote from counting as both its own start and end.
    const bool isQuoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    return isQuoted ? text.substr(1, text.size() - 2) : text;
}

std::size_t FindOutside(std::string_view text, std::string_view characters, std::size_t from)
{
    int depth = 0;
    char quote = 0;
    // `from` is taken to lie outside parentheses and quotes, as depth and quote start at zero
    // there. Splitting "a, f(1,2), b" at commas thus gives three pieces.
    for (auto i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote)
            quote = c == quote ? '\0' : quote;
        else if (depth == 0 && characters.find(c) != std::string_view::npos)
            return i;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
    }
    return std::string_view::npos;
}

std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < text.size();) {
        // `min` turns npos into the end of the text, and the step past it then ends the loop.
        const auto end = std::min(FindOutside(text, separators, start), text.size());
        if (const auto piece = Strip(text.substr(start, end - start)); !piece.empty())
            pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string_view> Words(std::string_view text)
{
    return Pieces(text, Spaces);
}

bool IsCall(std::string_view text, std::string_view name)
{
    return text.starts_with(name) && text.substr(name.size()).starts_with('(') && text.ends_with(')');
}

std::vector<std::string_view> Arguments(std::string_view call)
{
    // Holds only for text that `IsCall` accepts. For "f(1, 2)" `open` is 1 and the size 7, so 7 -
    // 1 - 2 = 4 characters remain: "1, 2".
    const auto open = call.find('(');
    return Pieces(call.substr(open + 1, call.size() - open - 2), ",");
}

std::string WithoutComments(std::string_view text)
{
    std::string result(text);
    for (auto start = result.find("/*"); start != std::string::npos; start = result.find("/*", start)) {
        const auto close = result.find("*/", start + 2);
        // An unclosed comment runs to the end. Characters are overwritten rather than removed, so
        // offsets stay valid for `LineAt` too.
        for (const auto end = close == std::string::npos ? result.size() : close + 2; start < end; ++start)
            if (result[start] != '\n')
                result[start] = ' ';
    }
    return result;
}

int LineAt(std::string_view text, std::size_t offset)
{
    return 1 + static_cast<int>(std::ranges::count(text.substr(0, offset), '\n'));
}

} // namespace ViviruZI::Toolkit::Css
