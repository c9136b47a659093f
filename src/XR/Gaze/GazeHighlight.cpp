/*
 * Moves the highlight along with the gaze and acts only when the card or button changes. The card
 * is settled first, because being on one suppresses the button highlight.
 */
#include "XR/Gaze/GazeHighlight.h"

#include "Engine/Scene/Scene.h"
#include "XR/Cursor/PanelHits.h"
#include "XR/Gaze/VRGazeCardOverlay.h"

namespace ViviruZI::XR {

using namespace Toolkit;

void GazeHighlight::Update(const Ref<>& leaf, const Ref<>& clickable)
{
    MoveToCard(CardOf(leaf));
    MoveToButton(_card ? nullptr : clickable);
}

void GazeHighlight::MoveToCard(const Ref<>& card)
{
    if (card == _card)
        return;
    VRGazeCardOverlay::Hide(_card);
    MoveClass(GazeHoverClass, _card, card);
    VRGazeCardOverlay::Show(card);
}

void GazeHighlight::MoveToButton(const Ref<>& button)
{
    if (button == _button)
        return;
    // Kept because MoveClass replaces the stored button, and the old one still needs its leave
    // event. That is sent only after an enter, even if the Player scene has been loaded since.
    const auto previous = _button;
    MoveClass(GazeHoverClass, _button, button);
    if (std::exchange(_buttonEntered, false) && previous && previous->IsAttached())
        previous->Send(PointerLeaveEvent{});
    if (button && button->IsAttached() && !Engine::Scene::Current().IsLoaded("Player")) {
        _buttonEntered = true;
        button->Send(PointerEnterEvent{});
    }
}

} // namespace ViviruZI::XR
