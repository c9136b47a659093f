#pragma once

#include "Engine/Graphics/Rendering/Frustum.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Geometry.h"
#include "Engine/Scene/Component.h"

#include <memory>
#include <optional>

namespace ViviruZI::Engine {

class Material;

enum class CameraClear { SolidColor, Skybox };

/// The viewer. The runtime makes the main camera on a node "Main Camera"; on a headset that node hangs below
/// "XR Origin/Camera Offset" and follows the head.
class Camera : public Component {
public:
    /// The first camera of the scene that is active and enabled; null without one, or without a runtime.
    static Camera* Main();

    /// Vertical, in degrees. A headset's eyes bring their own.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);

    /// The screen's width over its height.
    float Aspect() const;

    CameraClear ClearMode() const { return _clearMode; }
    void SetClearMode(CameraClear mode);
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color);
    /// Drawn on a sphere around the eye in `CameraClear::Skybox` mode; without one the background colour shows.
    const std::shared_ptr<Material>& Skybox() const { return _skybox; }
    void SetSkybox(std::shared_ptr<Material> material);

    /// What the camera sees on the screen.
    EyeFrustum Frustum() const;

    /// The screen pixel that shows a point; nothing for a point behind the camera.
    std::optional<Vec2> WorldToScreen(Vec3 point) const;
    Ray ScreenToRay(Vec2 pixel) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _fieldOfView = 60;
    CameraClear _clearMode = CameraClear::SolidColor;
    Color _backgroundColor = Colors::Black;
    std::shared_ptr<Material> _skybox;
};

} // namespace ViviruZI::Engine
