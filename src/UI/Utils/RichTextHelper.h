#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::UI::RichTextHelper {

/// Gives a multi-line body text its line spacing. An empty text stays empty.
inline std::string Paragraph(const std::string& text)
{
    return text.empty() ? text : "<line-height=110%>" + text;
}

inline std::string Underline(const std::string& text)
{
    return "<u>" + text + "</u>";
}

/// Joins the words of each underlined stretch with no-break spaces, so that a link at the end of a text moves to the
/// next line whole instead of breaking between its words.
inline std::string KeepUnderlinedTogether(std::string text)
{
    constexpr std::string_view Open = "<u>", Close = "</u>", NoBreakSpace = "\u00A0";
    for (auto open = text.find(Open); open != std::string::npos; open = text.find(Open, open)) {
        auto close = text.find(Close, open);
        if (close == std::string::npos)
            break;
        for (auto space = text.find(' ', open); space < close; space = text.find(' ', space)) {
            text.replace(space, 1, NoBreakSpace);
            close += NoBreakSpace.size() - 1;
        }
        open = close + Close.size();
    }
    return text;
}

} // namespace ViviruZI::UI::RichTextHelper
