#pragma once

#include "Core/Async/Task.h"
#include "Engine/Scene/Component.h"

#include <functional>
#include <memory>

namespace ViviruZI::Engine {
class Material;
class MeshRenderer;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::XR {

/// A black cover with the logo, for the start-up and for the switch to and from passthrough. Add it to the main
/// camera's node. It starts opaque, and stays so until `FadeFromBlack`.
class VRPassthroughTransition : public Engine::Component {
public:
    void SetLogo(std::shared_ptr<Engine::Texture> texture);

    /// Does nothing while the cover is hidden.
    void FadeFromBlack(float seconds);
    /// Goes on from the present opacity, and stays black.
    void FadeToBlack(float seconds, std::function<void()> onBlack);

    /// Covers the view, runs `onMidpoint` and uncovers it. Ignored while it is already playing.
    void Play(std::function<void()> onMidpoint);
    bool IsPlaying() const { return _playing; }

private:
    void Awake() override;
    void OnDestroy() override;
    Task<> RevealAsync(float seconds, CancellationToken token);
    Task<> CoverAsync(float seconds, std::function<void()> onBlack, CancellationToken token);
    Task<> PlayAsync(std::function<void()> onMidpoint);
    Task<> RampAsync(float from, float to, float seconds, CancellationToken token);
    CancellationToken RestartBootFade();
    void Show(float alpha);
    void Hide();

    std::shared_ptr<Engine::Material> _material;
    Engine::Handle<Engine::MeshRenderer> _renderer;
    CancellationTokenSource _bootFade;
    bool _playing = false;
};

} // namespace ViviruZI::XR
