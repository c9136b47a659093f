/*
 * Instantiates a screen's template, lets it grow into its container and gives subclasses shortcuts
 * that look up an element, set its text or click action, and return it for further use.
 */
#include "UI/Screens/ScreenPanel.h"

namespace ViviruZI::UI {

ScreenPanel::ScreenPanel(const Template& layout) : _root(layout.Instantiate())
{
    _root->Style().SetFlexGrow(1);
}

Ref<Label> ScreenPanel::SetText(std::string_view selector, std::string text) const
{
    const auto label = Get<Label>(selector);
    label->SetText(std::move(text));
    return label;
}

Ref<Button> ScreenPanel::OnClick(std::string_view selector, Action action) const
{
    const auto button = Get<Button>(selector);
    button->OnClick(std::move(action));
    return button;
}

} // namespace ViviruZI::UI
