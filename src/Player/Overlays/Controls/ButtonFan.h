#pragma once

#include "Toolkit/Elements/Element.h"

#include <vector>

namespace ViviruZI::Player {

/// A point from which its children spread out in an arch, first at the left, and into which they fold back.
class ButtonFan : public Toolkit::Element {
public:
    static constexpr float FanRadiusMin = 160;
    /// Between the centres of neighbours.
    static constexpr float SpacingMin = 108;

    /// Where the centres of that many buttons go, with y downwards.
    static std::vector<Engine::Vec2> Offsets(std::size_t count);

    ButtonFan();

    void SetExpanded(bool expanded);
    /// The others make room for the button, or close the gap.
    void SetShown(const Toolkit::Ref<>& button, bool shown);
    /// Off lets rays and the gaze pass through the buttons.
    void SetInteractive(bool interactive);

private:
    void Arrange();

    bool _isExpanded = false;
};

} // namespace ViviruZI::Player
