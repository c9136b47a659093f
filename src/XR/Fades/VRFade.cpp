/*
 * Blacks out the view with a small sphere hung on the camera's node; the alpha of its material
 * holds the fade's progress. Initialize builds the material and the sphere, the fades write the
 * alpha frame by frame in unscaled time, and Dispose lets go of both. The writes go through
 * SetAlpha, which does nothing without a material, so setting or fading has no effect before
 * Initialize or after Dispose.
 */
#include "XR/Fades/VRFade.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR {

using namespace Engine;

namespace {

/// A long frame must not make the fade jump.
constexpr float LongestStep = 0.05f;
/// In metres: both eyes are inside it, and farther from its wall than the near plane.
constexpr float SphereDiameter = 0.1f;

} // namespace

bool VRFade::Initialize(std::shared_ptr<Shader> fadeShader, Camera* camera)
{
    if (IsReady())
        return true;
    camera = camera ? camera : Camera::Main();
    if (!camera)
        return false;
    fadeShader = fadeShader ? fadeShader : Shader::Find("ViviruZI/VRFade");
    if (!fadeShader) {
        Log::Error(Logs::VRFade,
                   "Shader 'ViviruZI/VRFade' not found — pass it explicitly or add to Always Included Shaders");
        return false;
    }

    _material = std::make_shared<Material>(std::move(fadeShader), RenderState::Overlay());
    // Cleared before the sphere exists, so that it does not first appear in the material's own
    // colour.
    SetVisible();
    _sphere = camera->GetNode().CreateChild("VRFade");
    _sphere->SetLocalScale(SphereDiameter);
    _sphere->Add<MeshRenderer>(Primitives::Sphere(16, 8), _material);
    return true;
}

bool VRFade::IsReady() const
{
    return static_cast<bool>(_sphere);
}

// The destructor runs this too, so a second call has to find nothing left to do.
void VRFade::Dispose()
{
    SetVisible();
    _material.reset();
    if (const auto sphere = std::exchange(_sphere, nullptr))
        sphere->Destroy();
}

Task<> VRFade::FadeAsync(float from, float to, float seconds, CancellationToken cancel)
{
    // Remembers the material that the fade began with. If Dispose and a new Initialize fall
    // between two frames, the pointers differ and the old fade stops instead of driving the new
    // sphere.
    const std::weak_ptr<Material> material = _material;
    const auto isWanted = [&] {
        return _material && _material == material.lock() && !cancel.IsCancellationRequested();
    };
    // With frames of 0.2 s a step still counts as 0.05, so a fade of 0.5 s takes at least ten
    // frames. Zero seconds skips the loop and goes straight to the end value.
    for (float elapsed = 0; elapsed < seconds && isWanted();) {
        elapsed += std::min(Time::UnscaledDeltaTime(), LongestStep);
        SetAlpha(Lerp(from, to, elapsed / seconds));
        co_await NextFrame();
    }
    if (isWanted())
        SetAlpha(to);
}

void VRFade::SetAlpha(float alpha)
{
    if (_material)
        _material->SetMainColor(Colors::Black.WithAlpha(alpha));
}

} // namespace ViviruZI::XR
