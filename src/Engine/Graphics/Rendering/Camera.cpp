/*
 * Keeps a list of living cameras, from which `Main` picks the first usable one, and converts
 * between world points and screen pixels. `WorldToScreen` and `ScreenToRay` both build their
 * frustum from the current screen size, so they follow a resize.
 */
#include "Engine/Graphics/Rendering/Camera.h"

#include "Engine/Device/Screen.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"

#include <algorithm>

namespace ViviruZI::Engine {

namespace {
// Not owned: `Awake` adds a camera and `OnDestroy` must remove it, or `Main` would follow a
// dangling pointer.
std::vector<Camera*> cameras;
}

Camera* Camera::Main()
{
    const auto found = std::ranges::find_if(cameras, &Camera::IsActiveAndEnabled);
    return found == cameras.end() ? nullptr : *found;
}

void Camera::Awake()
{
    cameras.push_back(this);
}

void Camera::OnDestroy()
{
    std::erase(cameras, this);
}

void Camera::SetFieldOfView(float degrees)
{
    SetVisibleState(_fieldOfView, std::clamp(degrees, 1.0f, 179.0f));
}

float Camera::Aspect() const
{
    const Vec2 size = Screen::Current().Size();
    return size.x / size.y;
}

void Camera::SetClearMode(CameraClear mode)
{
    SetVisibleState(_clearMode, mode);
}

void Camera::SetBackgroundColor(Color color)
{
    SetVisibleState(_backgroundColor, color);
}

void Camera::SetSkybox(std::shared_ptr<Material> material)
{
    SetVisibleState(_skybox, material);
}

EyeFrustum Camera::Frustum() const
{
    return EyeFrustum::Symmetric(_fieldOfView, Screen::Current().Size());
}

std::optional<Vec2> Camera::WorldToScreen(Vec3 point) const
{
    const Vec3 seen = Inverse(GetNode().Rotation()) * (point - GetNode().Position());
    if (seen.z <= 0)
        return std::nullopt;
    const EyeFrustum frustum = Frustum();
    // With `Right` and `Up` at 1, a seen point (1, 0, 2) gives 0.5 across, hence 0.75 of the width
    // and half the height. Y is negated because pixel rows count downwards.
    const Vec2 fromCenter(seen.x / frustum.Right, -seen.y / frustum.Up);
    return (fromCenter / seen.z + 1.0f) / 2.0f * Vec2(Screen::Current().Size());
}

Ray Camera::ScreenToRay(Vec2 pixel) const
{
    return {GetNode().Position(), GetNode().Rotation() * Frustum().DirectionThrough(pixel, Screen::Current().Size())};
}

} // namespace ViviruZI::Engine
