#pragma once

#include "Toolkit/Controls/Label.h"
#include "Toolkit/Events/Clickable.h"

#include <functional>

/// Small pieces that the test tools build their trees from.
namespace ViviruZI::Player::TestMode::ToolParts {

/// A label that only shows text: the pointer goes through it.
inline Toolkit::Ref<Toolkit::Label> Text(const Toolkit::Ref<>& parent, std::string text, std::string_view classes = {})
{
    auto label = parent->Add<Toolkit::Label>(std::move(text)).Unpickable();
    if (!classes.empty())
        label->AddClass(classes);
    return label;
}

/// Makes a plain element act on a tap.
inline void OnTap(const Toolkit::Ref<>& element, std::function<void()> action)
{
    element->AddManipulator<Toolkit::Clickable>(std::move(action));
}

} // namespace ViviruZI::Player::TestMode::ToolParts
