#pragma once

#include "Toolkit/Elements/Element.h"

namespace ViviruZI::XR {

/// Shows what the gaze is on: a class on the card or the button, the card's overlay, and outside a run the enter and
/// leave events that a pointer would cause.
class GazeHighlight {
public:
    static constexpr std::string_view GazeHoverClass = "gaze-hovered";

    /// Either may be empty.
    void Update(const Toolkit::Ref<>& leaf, const Toolkit::Ref<>& clickable);
    void Clear() { Update(nullptr, nullptr); }

private:
    void MoveToCard(const Toolkit::Ref<>& card);
    void MoveToButton(const Toolkit::Ref<>& button);

    Toolkit::Ref<> _card;
    Toolkit::Ref<> _button;
    bool _buttonEntered = false;
};

} // namespace ViviruZI::XR
