#pragma once

#include "Engine/Scene/Node.h"
#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/PointerInput.h"

#include <memory>
#include <optional>
#include <vector>

namespace ViviruZI::Toolkit {
class Document;
}

namespace ViviruZI::XR {

class RayCursor;

/// Draws a dot where a ray meets a registered panel, and frees pointers that stay captured with no trigger held.
class VRCursorManager : public Engine::Component {
public:
    static constexpr float MaxRayCastDistance = 20;

    VRCursorManager();
    ~VRCursorManager() override;

    /// Where a ray meets `root`, in its pixels; nothing while no cursor is on it.
    static std::optional<Engine::Vec2> TryGetCursorPos(const Toolkit::Ref<>& root);
    /// The node of the ray whose cursor is on `root`, or null. The ray runs along its forward axis.
    static Engine::Node* TryGetActiveInteractorTransform(const Toolkit::Ref<>& root);
    /// Pins the dot on `root` during a drag. `TryGetCursorPos` goes on following the ray.
    static void LockCursor(const Toolkit::Ref<>& root, Engine::Vec2 position);
    static void UnlockCursor(const Toolkit::Ref<>& root);

    /// Where a ray meets a region that is turned in depth, within its box and within reach.
    static std::optional<Toolkit::PickHit> RaycastTiltedRegion3D(const Toolkit::Ref<>& region, const Engine::Ray& ray);

private:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override { _releaseAllCapturesAfterWake |= !paused; }
    void OnApplicationFocus(bool focused) override { _releaseAllCapturesAfterWake |= focused; }

    std::vector<std::unique_ptr<RayCursor>> _cursors;
    bool _releaseAllCapturesAfterWake = false;
};

} // namespace ViviruZI::XR
