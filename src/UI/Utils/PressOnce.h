#pragma once

#include "UI/ViewTypes.h"

/// For a button that starts something slow: it stays down after a click, so that a second click does nothing.
namespace ViviruZI::UI::PressOnce {

inline void Attach(const Ref<Button>& button, Action action)
{
    button->OnClick([button, action = std::move(action)] {
        button->SetEnabled(false);
        button->AddClass("btn--pressed");
        button->Style().SetOpacity(0.6f);
        Notify(action);
    });
}

/// Lets the button come up again.
inline void Release(const Ref<Button>& button, bool enabled = true)
{
    button->SetEnabled(enabled);
    button->RemoveClass("btn--pressed");
    button->Style().Clear(Property::Opacity);
}

} // namespace ViviruZI::UI::PressOnce
