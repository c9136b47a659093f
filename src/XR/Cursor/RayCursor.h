#pragma once

#include "Engine/Scene/Handle.h"
#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/PointerInput.h"

#include <map>
#include <optional>

namespace ViviruZI::XR {

class RayInteractor;

/// The cursor of one ray: its dot, the mark on the card under it, and its click through empty panels.
class RayCursor {
public:
    /// Where the dots of some roots are held, in their pixels.
    using Pins = std::map<Toolkit::Ref<>, Engine::Vec2>;

    explicit RayCursor(RayInteractor& interactor);
    ~RayCursor();

    void Update(const Pins& pins);
    void Hide();

    RayInteractor* Interactor() const;
    bool IsPressed() const;
    /// The root that the cursor is on, and where the ray meets it.
    const std::optional<Toolkit::PickHit>& Hover() const { return _hover; }

private:
    void FallThroughClick();
    void ShowDot(const Toolkit::Ref<>& host, Engine::Vec2 position);
    void HideDot();

    Engine::Handle<RayInteractor> _interactor;
    /// A dot stays in each root or region that it has visited, and goes with it.
    std::map<Toolkit::Ref<>, Toolkit::Ref<>> _containers;
    Toolkit::Ref<> _shownContainer;
    Toolkit::Ref<> _hoveredCard;
    std::optional<Toolkit::PickHit> _hover;
    bool _wasPressed = false;
};

} // namespace ViviruZI::XR
