/*
 * Maps a pointer's place along the track to a number between two bounds and shows it as the width
 * of the fill. A press captures the pointer, so the drag goes on outside the slider. Both setters
 * clamp through SetValueWithoutNotify, and SetValue then announces a real difference.
 */
#include "Toolkit/Controls/Slider.h"

#include "Engine/Math/Scalars.h"
#include "Toolkit/Controls/ValueChanges.h"

namespace ViviruZI::Toolkit {

Slider::Slider(float low, float high)
    : _low(low),
      _high(std::max(low, high)),
      _value(low),
      _track(Add().WithClass("slider__track").Unpickable()),
      _fill(_track->Add().WithClass("slider__fill").Unpickable())
{
    _fill->Add().WithClass("slider__knob").Unpickable();
    SetValueWithoutNotify(low);
    On<PointerDownEvent>([this](const PointerDownEvent& event) {
        CapturePointer(event.PointerId);
        Follow(event);
    });
    On<PointerMoveEvent>([this](const PointerMoveEvent& event) {
        if (HasPointerCapture(event.PointerId))
            Follow(event);
    });
}

void Slider::SetValue(float value)
{
    const float before = _value;
    SetValueWithoutNotify(value);
    AnnounceChange(*this, before, _value);
}

void Slider::SetValueWithoutNotify(float value)
{
    _value = std::clamp(value, _low, _high);
    // With bounds 10 and 30, a value of 15 fills 100 * 5 / 20 = 25 percent. An empty range shows 0
    // instead of dividing by zero.
    _fill->Style().SetWidth(Percent(_high > _low ? 100 * (_value - _low) / (_high - _low) : 0));
}

HandlerId Slider::OnValueChanged(std::function<void(float)> handler)
{
    return OnChange<float>(*this, std::move(handler));
}

void Slider::Follow(const UiPointerEvent& event)
{
    // The divisor is at least 1 because a track has no width before its first layout. A pointer
    // beyond either end is clamped by the setter.
    SetValue(Engine::Lerp(_low, _high, _track->PanelToLocal(event.Position).x / std::max(_track->Width(), 1.0f)));
}

} // namespace ViviruZI::Toolkit
