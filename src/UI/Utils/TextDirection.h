#pragma once

#include "UI/ViewTypes.h"

#include <string_view>

/// Authored texts may be in a right-to-left script, whatever the language of the application.
namespace ViviruZI::UI::TextDirection {

/// The first Latin, Hebrew or Arabic letter decides; a text with none reads left to right.
bool IsRTL(std::string_view text);

/// Gives the element the direction of `text` and mirrors a left alignment. An empty text changes nothing.
void Apply(const Ref<>& element, std::string_view text);

/// Shows an authored line in its own direction.
void SetText(const Ref<Label>& label, const std::string& text);
/// Shows an authored body text as a paragraph, in its own direction.
void SetParagraph(const Ref<Label>& label, const std::string& text);

} // namespace ViviruZI::UI::TextDirection
