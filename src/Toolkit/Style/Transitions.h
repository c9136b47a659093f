#pragma once

#include "Core/Time/Clock.h"
#include "Toolkit/ComputedStyle.h"
#include "Toolkit/Style/StyleValue.h"

#include <vector>

namespace ViviruZI::Toolkit {

struct PropertyInfo;

/// The transitions that are running on one element.
class Transitions {
public:
    bool IsRunning() const { return !_running.empty(); }
    void Clear() { _running.clear(); }

    /// Turns the cascade's result into what shows now. Wherever `style` has a new target and asks for a transition,
    /// one starts from the value in `shown`.
    void Apply(ComputedStyle& style, const ComputedStyle& shown, TimePoint now);

private:
    struct Running {
        Property Of;
        StyleValue From;
        StyleValue To;
        TimePoint Start;
        Duration Length;
        Easing Curve;
    };

    void Start(const PropertyInfo& property, const ComputedStyle& style, const ComputedStyle& shown, TimePoint now);

    std::vector<Running> _running;
};

} // namespace ViviruZI::Toolkit
