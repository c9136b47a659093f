#pragma once

#include "Engine/Media/VideoTexture.h"
#include "Engine/Scene/Handle.h"
#include "Player/Media/Flat/AmbientGlow.h"

#include <memory>

namespace ViviruZI::Engine {
class Mesh;
}

namespace ViviruZI::Player {

/// The screen of a flat scene, shaped as `FlatSceneGeometry` says, with the glow around it. It starts black and hidden.
class FlatScreen {
public:
    /// How far the picture sits behind the element panels.
    static constexpr float BackgroundGap = 0.05f;

    explicit FlatScreen(Engine::Node& parent);

    /// Follows the present curvature and fit.
    void Reshape(float distance);

    /// Null shows black.
    void ShowImage(std::shared_ptr<Engine::Texture> image);
    void ShowFrame(const Engine::VideoFrame& frame) { _planes.Show(frame, *_material); }

    bool IsVisible() const;
    void SetVisible(bool visible);
    void SetGlowEnabled(bool enabled);
    void UpdateGlow(float deltaTime);

    const std::string& ShaderName() const;

private:
    void RefreshGlow();

    Engine::Handle<Engine::Node> _node;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::shared_ptr<Engine::Material> _material;
    Engine::VideoTexture _planes;
    std::unique_ptr<AmbientGlow> _glow;
    Engine::Vec2 _halfAngles{0};
    bool _glowEnabled = true;
};

} // namespace ViviruZI::Player
