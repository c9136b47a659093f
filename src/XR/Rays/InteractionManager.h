#pragma once

#include "Engine/Scene/Component.h"

#include <vector>

namespace ViviruZI::XR {

class RayInteractor;

/// Casts every registered ray once a frame. Interactors register themselves while they are enabled.
class InteractionManager : public Engine::Component {
public:
    InteractionManager();

    void Register(RayInteractor& interactor);
    void Unregister(const RayInteractor& interactor);
    bool IsRegistered(const RayInteractor& interactor) const;

    /// Tells managers apart in the log.
    int InstanceId() const { return _instanceId; }

private:
    void Update() override;

    std::vector<Engine::Handle<RayInteractor>> _interactors;
    int _instanceId;
};

} // namespace ViviruZI::XR
