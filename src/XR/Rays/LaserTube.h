#pragma once

#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "XR/Rays/RayLine.h"

namespace ViviruZI::XR {

/// The visible laser of one ray.
class LaserTube {
public:
    LaserTube(RayInteractor& interactor, RayLine& line, bool opaque);
    LaserTube(const LaserTube&) = delete;
    LaserTube& operator=(const LaserTube&) = delete;
    ~LaserTube();

    void SetOpaque(bool opaque);
    /// A bare hand has no laser while a controller is held.
    void Update(bool controllerHeld);

    bool IsOfHeldController() const;
    std::string LineName() const;

private:
    bool IsWanted(bool controllerHeld) const;

    Engine::Handle<RayInteractor> _interactor;
    Engine::Handle<RayLine> _line;
    Engine::Handle<Engine::MeshRenderer> _renderer;
    std::shared_ptr<Engine::Material> _opaque;
    std::shared_ptr<Engine::Material> _transparent;
};

} // namespace ViviruZI::XR
