/*
 * Declares a slider that keeps its bounds and value as plain floats and shows them with a fill
 * nested in a track.
 */
#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>

namespace ViviruZI::Toolkit {

/// Chooses a number in a range by pressing or dragging.
class Slider : public Element {
public:
    explicit Slider(float low = 0, float high = 1);

    std::string_view TypeName() const override { return "Slider"; }

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    HandlerId OnValueChanged(std::function<void(float)> handler);

private:
    void Follow(const UiPointerEvent& event);

    float _low;
    // Never below _low: the constructor raises it if needed, because std::clamp requires ordered
    // bounds.
    float _high;
    float _value;
    Ref<> _track;
    Ref<> _fill;
};

} // namespace ViviruZI::Toolkit
