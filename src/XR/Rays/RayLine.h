#pragma once

#include "Engine/Math/Vectors.h"
#include "XR/Rays/RayInteractor.h"

#include <vector>

namespace ViviruZI::XR {

/// Works out the line that stands for a ray, from its origin to what it hits. `LaserTube` draws it.
class RayLine : public Engine::Component {
public:
    /// Beyond this distance from its ray's origin, a line has stopped following the ray.
    static constexpr float StaleLineMetres = 0.5f;

    explicit RayLine(RayInteractor& interactor) : _interactor(interactor) {}

    /// The limits of the line's length, and how far short of a hit it stops, in metres.
    float MaxLength = RayInteractor::Reach;
    float RestingLength = 0.15f;
    float EndOffset = 0;

    /// In the world, as last worked out.
    const std::vector<Engine::Vec3>& Points() const { return _points; }
    /// From the ray's origin to the first point; 0 without one.
    float StartDistance() const;
    bool IsStale() const { return StartDistance() > StaleLineMetres; }

private:
    void LateUpdate() override;

    Engine::Handle<RayInteractor> _interactor;
    std::vector<Engine::Vec3> _points;
};

} // namespace ViviruZI::XR
