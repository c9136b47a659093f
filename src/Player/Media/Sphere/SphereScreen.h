#pragma once

#include "Core/Subscription.h"
#include "Data/Playback/PlaybackScene.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Media/VideoResolver.h"
#include "Engine/Media/VideoTexture.h"
#include "Engine/Scene/Handle.h"

#include <memory>
#include <optional>

namespace ViviruZI::Player {

/// Puts a panorama, moving or still, on the sphere around the viewer. It is black while it has none.
class SphereScreen {
public:
    /// Adds the sphere below a node. It lies behind everything and writes no depth; its material's colour tints it.
    static Engine::MeshRenderer& CreateSphere(Engine::Node& parent, float radius);

    explicit SphereScreen(Engine::MeshRenderer& sphere);
    SphereScreen(const SphereScreen&) = delete;

    /// Shows the player's pictures, starting with the one it has now, until told otherwise.
    void ShowVideo(const Engine::VideoPlayer& player, const SceneMedia& media);
    void ShowImage(std::shared_ptr<Engine::Texture> image, const SceneMedia& media);

    /// Goes black and frees the picture.
    void Clear();

    /// Off, both eyes see the left eye's half of a stereoscopic panorama.
    void SetStereoscopic(bool enabled);
    void SetVisible(bool visible);

    /// Whether video goes through a full-size RGB copy instead of being sampled as the decoder gives it.
    void SetResolvesVideo(bool resolves) { _resolvesVideo = resolves; }

private:
    void Configure(const SceneMedia& media);
    void ShowFrame(const Engine::VideoFrame& frame);
    void Resolve(const Engine::VideoPlayer& player);
    void SetPictureSize(Engine::PixelSize size);

    Engine::Handle<Engine::MeshRenderer> _sphere;
    std::shared_ptr<Engine::Material> _material;
    Engine::VideoTexture _planes;
    std::optional<Engine::VideoResolver> _resolver;
    Subscription _frames;
    bool _wrapsAround = true;
    bool _resolvesVideo = false;
};

} // namespace ViviruZI::Player
