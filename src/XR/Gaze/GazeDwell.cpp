#include "XR/Gaze/GazeDwell.h"

#include "Engine/Math/Scalars.h"
#include "XR/Elapsed.h"
#include "XR/Gaze/VRGazeManager.h"

namespace ViviruZI::XR {

using Toolkit::Ref;

void GazeDwell::Track(const Ref<>& leaf)
{
    const auto clickable = VRGazeManager::FindClickable(leaf);
    if (clickable == _clickable)
        return;
    _clickable = clickable;
    _hoverStartTime.reset();
    if (clickable) {
        _hoverStartTime = Engine::Time::UnscaledTime();
        NeutraliseChildren(clickable);
    }
}

void GazeDwell::Advance()
{
    if (_state == CursorState::Hovering && _clickable && _hoverStartTime &&
        HasElapsed(HoverTimeToSelect, *_hoverStartTime)) {
        // Settled first, so that a handler that throws is not called again in every frame.
        _hoverStartTime.reset();
        Enter(CursorState::Clicking);
        VRGazeManager::DispatchClick(Ref<>(_clickable));
    } else if (_state != CursorState::Clicking || HasElapsed(ClickAnimDuration, _stateEnteredAt)) {
        Enter(_clickable ? CursorState::Hovering : CursorState::Idle);
    }
}

void GazeDwell::Reset()
{
    Track(nullptr);
    Enter(CursorState::Idle);
}

float GazeDwell::SecondsInState() const
{
    return SecondsSince(_stateEnteredAt);
}

float GazeDwell::Progress() const
{
    return _hoverStartTime ? Engine::Clamp01(SecondsSince(*_hoverStartTime) / HoverTimeToSelect) : 0;
}

/// From now on a pick anywhere over the element lands on the element itself. One that cannot be picked itself is
/// reached only through its children, so it keeps them.
void GazeDwell::NeutraliseChildren(const Ref<>& clickable)
{
    std::erase_if(_neutralised, [](const Ref<>& element) { return !element; });
    if (!clickable->IsPickable() || !_neutralised.insert(clickable).second)
        return;
    for (const auto& element : clickable->FindAll())
        element->SetPickable(element == clickable);
}

void GazeDwell::Enter(CursorState state)
{
    if (std::exchange(_state, state) != state)
        _stateEnteredAt = Engine::Time::UnscaledTime();
}

} // namespace ViviruZI::XR
