#pragma once

#include "Toolkit/Elements/Element.h"

namespace ViviruZI::Toolkit {

/// Calls the handler with the new value whenever the control raises its change.
template <class T, class Handler>
HandlerId OnChange(Element& control, Handler handler)
{
    return control.On<ChangeEvent<T>>(
        [handler = std::move(handler)](const ChangeEvent<T>& event) { handler(event.Value); });
}

/// Raises the control's change unless the value is as it was.
template <class T>
void AnnounceChange(Element& control, const T& before, const T& now)
{
    if (now != before)
        control.Send(ChangeEvent<T>(now));
}

} // namespace ViviruZI::Toolkit
