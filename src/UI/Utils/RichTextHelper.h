#pragma once

#include <string>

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

} // namespace ViviruZI::UI::RichTextHelper
