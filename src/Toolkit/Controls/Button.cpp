/*
 * Joins a label to a `Clickable` that runs its actions; `OnClick` adds to the constructor's action
 * and does not replace it.
 */
#include "Toolkit/Controls/Button.h"

#include "Toolkit/Events/Clickable.h"

namespace ViviruZI::Toolkit {

Button::Button(std::string text, std::function<void()> action)
    : Label(std::move(text)), _clickable(AddManipulator<Clickable>(std::move(action)))
{
    SetFocusable(true);
}

void Button::OnClick(std::function<void()> action)
{
    _clickable->AddAction(std::move(action));
}

} // namespace ViviruZI::Toolkit
