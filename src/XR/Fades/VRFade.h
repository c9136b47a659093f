#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Engine/Scene/Handle.h"

#include <memory>

namespace ViviruZI::Engine {
class Camera;
class Material;
class Node;
class Shader;
} // namespace ViviruZI::Engine

namespace ViviruZI::XR {

/// Fades a headset's whole view to black and back. Own it by `shared_ptr`.
class VRFade : public std::enable_shared_from_this<VRFade> {
public:
    VRFade() = default;
    VRFade(const VRFade&) = delete;
    VRFade& operator=(const VRFade&) = delete;
    ~VRFade() { Dispose(); }

    /// By default with the usual shader, around the main camera. After a failure every fade ends at once.
    bool Initialize(std::shared_ptr<Engine::Shader> fadeShader = nullptr, Engine::Camera* camera = nullptr);
    bool IsReady() const;

    void SetBlack() { SetAlpha(1); }
    void SetVisible() { SetAlpha(0); }

    /// Cancelling, or `Dispose`, ends a fade quietly where it is.
    Task<> FadeToBlackAsync(float seconds, CancellationToken cancel = {}) { return FadeAsync(0, 1, seconds, cancel); }
    Task<> FadeFromBlackAsync(float seconds, CancellationToken cancel = {}) { return FadeAsync(1, 0, seconds, cancel); }

    void Dispose();

private:
    Task<> FadeAsync(float from, float to, float seconds, CancellationToken cancel);
    void SetAlpha(float alpha);

    Engine::Handle<Engine::Node> _sphere;
    std::shared_ptr<Engine::Material> _material;
};

} // namespace ViviruZI::XR
