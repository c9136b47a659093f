#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>
#include <string>

/// The question that a score card can put over itself. It does not remove itself: its owner does, from `OnCancel`.
namespace ViviruZI::Player::ScoreConfirmOverlay {

using Action = std::function<void()>;

struct Data {
    std::string Title;
    std::string Body;
    std::string ConfirmText;
    std::string CancelText;
    Action OnConfirm;
    Action OnCancel;
};

/// `onPress` and `onHover` give the buttons' feedback. Any action may be empty.
Toolkit::Ref<> Build(const Data& data, const Action& onPress, const Action& onHover);

Toolkit::Ref<> BuildButton(const std::string& text, std::string_view backgroundClass, std::string_view labelClass,
                           Action action, Action onPress, Action onHover);

} // namespace ViviruZI::Player::ScoreConfirmOverlay
