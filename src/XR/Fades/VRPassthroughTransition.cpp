/*
 * Drives a black quad in front of the camera through one opacity value, in unscaled time. Awake
 * builds the quad and shows it opaque; after that the boot fades and Play each run as a coroutine
 * over RampAsync, which calls Show in every step. The two boot fades share one cancellation
 * source, so a new one replaces the one before, while Play is guarded by its own flag. Without a
 * usable quad the callbacks still run at once, so that callers waiting for black are not stuck.
 */
#include "XR/Fades/VRPassthroughTransition.h"

#include "Core/Async/Waits.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Guarded.h"
#include "Engine/Scene/Node.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr float QuadDistance = 1.2f;
// At a distance of 1.2, a quad 3.5 wide spans about 111 degrees, since atan(1.75 / 1.2) is about
// 55.6 on either side. Changing one of the two values changes that cover.
constexpr float QuadSize = 3.5f;
constexpr float MinScale = 0.0001f;
constexpr float MaxScale = 3;
constexpr float HalfTransitionSeconds = 0.5f;
/// A long frame must not make the fade jump.
constexpr float LongestStep = 1.0f / 30;

void RunCallback(const std::function<void()>& callback)
{
    if (callback)
        RunGuarded("VRPassthroughTransition", callback);
}

} // namespace

// Has an effect only once Awake has made the material. A null texture is ignored and does not
// remove the present logo.
void VRPassthroughTransition::SetLogo(std::shared_ptr<Texture> texture)
{
    if (_material && texture)
        _material->SetTexture("_LogoTex", std::move(texture));
}

void VRPassthroughTransition::FadeFromBlack(float seconds)
{
    if (IsEnabled() && _renderer && _renderer->IsEnabled())
        RevealAsync(seconds, RestartBootFade()).Forget();
}

// RestartBootFade cancels a reveal that is still running, which would otherwise go on lowering the
// opacity that this fade raises.
void VRPassthroughTransition::FadeToBlack(float seconds, std::function<void()> onBlack)
{
    if (IsEnabled() && _renderer)
        CoverAsync(seconds, std::move(onBlack), RestartBootFade()).Forget();
    else if (onBlack)
        onBlack();
}

void VRPassthroughTransition::Play(std::function<void()> onMidpoint)
{
    if (!IsEnabled() || !_renderer) {
        if (onMidpoint)
            onMidpoint();
    } else if (!_playing) {
        // A call during a running transition is dropped together with its callback, which is then
        // not run at all.
        PlayAsync(std::move(onMidpoint)).Forget();
    }
}

void VRPassthroughTransition::Awake()
{
    _material = Material::Create("ViviruZI/VRPassthroughTransition", RenderState::Overlay());
    if (!_material) {
        Log::Error(Logs::VRPassthroughTransition,
                   "shader 'ViviruZI/VRPassthroughTransition' not found — transition disabled");
        // Being disabled is what later sends FadeToBlack and Play down the path that only runs the
        // callback.
        return SetEnabled(false);
    }
    _material->SetTexture("_LogoTex", nullptr);

    Node& quad = GetNode().CreateChild("PassthroughTransitionOverlay");
    quad.SetLocalPosition({0, 0, QuadDistance});
    quad.SetLocalScale({QuadSize, QuadSize, 1});
    _renderer = quad.Add<MeshRenderer>(Primitives::Quad(), _material);
    Show(1);
}

void VRPassthroughTransition::OnDestroy()
{
    if (_renderer)
        _renderer->GetNode().Destroy();
    _material.reset();
}

Task<> VRPassthroughTransition::RevealAsync(float seconds, CancellationToken token)
{
    co_await RampAsync(1, 0, seconds, token);
    Hide();
}

Task<> VRPassthroughTransition::CoverAsync(float seconds, std::function<void()> onBlack, CancellationToken token)
{
    // A hidden cover counts as clear, whatever opacity its material still holds. The time shrinks
    // with the distance left, which keeps the speed: from 0.4 with 2 seconds, the ramp takes 1.2.
    // From 1 it takes none, and the callback follows directly.
    const float alpha = _renderer->IsEnabled() ? _material->GetFloat("_OverallAlpha") : 0;
    co_await RampAsync(alpha, 1, (1 - alpha) * seconds, token);
    RunCallback(onBlack);
}

Task<> VRPassthroughTransition::PlayAsync(std::function<void()> onMidpoint)
{
    _playing = true;
    Log::Info(Logs::VRPTTransition, "Play fade-in start t={:.3f}", Time::RealtimeSinceStartup());
    co_await RampAsync(0, 1, HalfTransitionSeconds, DestroyToken());
    // A wholly black frame on either side hides the switch.
    co_await NextFrame(DestroyToken());
    RunCallback(onMidpoint);
    co_await NextFrame(DestroyToken());
    co_await RampAsync(1, 0, HalfTransitionSeconds, DestroyToken());
    Hide();
    _playing = false;
}

Task<> VRPassthroughTransition::RampAsync(float from, float to, float seconds, CancellationToken token)
{
    // A step counts for at most 1/30 s, so half a transition of 0.5 s takes at least 15 frames,
    // even when the switch itself causes a long one.
    for (float elapsed = 0; elapsed < seconds;) {
        elapsed += std::min(Time::UnscaledDeltaTime(), LongestStep);
        Show(Lerp(from, to, elapsed / seconds));
        co_await NextFrame(token);
    }
    // The steps seldom add up to exactly the full time, so the end value is set on its own. This
    // also serves a ramp of zero seconds.
    Show(to);
}

CancellationToken VRPassthroughTransition::RestartBootFade()
{
    _bootFade.Cancel();
    // Linked to the component's own token, so that destroying the component also cancels the fade.
    _bootFade = CancellationTokenSource::Linked({DestroyToken()});
    return _bootFade.Token();
}

void VRPassthroughTransition::Show(float alpha)
{
    if (!_renderer)
        return;
    _material->SetFloat("_LogoScale", MinScale);
    _material->SetFloat("_OverallAlpha", alpha);
    _renderer->SetEnabled(true);
}

void VRPassthroughTransition::Hide()
{
    if (!_renderer)
        return;
    _material->SetFloat("_LogoScale", MaxScale);
    _renderer->SetEnabled(false);
}

} // namespace ViviruZI::XR
