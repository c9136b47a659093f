#pragma once

#include "Core/Log.h"
#include "Engine/Math/Vectors.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Engine {
class Material;
class RenderTexture;
} // namespace ViviruZI::Engine

namespace ViviruZI::Player {

struct AmbientGlowLook {
    /// How far past the picture's edge the glow reaches. Beyond about 56 it would not have faded by the zenith.
    float ReachDegrees = 50;
    /// The strength at the picture's edge.
    float Intensity = 0.22f;
    /// Higher keeps the glow nearer to the edge.
    float Falloff = 2;
    /// How soon the edge's colour gives way to the tint of the whole picture; 0 is never.
    float Diffusion = 0.9f;
    /// The time that the glow takes to follow a change.
    float ResponseSeconds = 1.2f;
    int BlurPasses = 3;
    /// Two noises against banding: in texels of the lookup, and in steps of the output.
    float SourceJitter = 0;
    float Grain = 0;
    /// Their cells per radian.
    float NoiseScale = 1200;
};

/// Lets the colours of a screen spill into the dark around it. The light is drawn on a large sphere about the
/// viewer, behind the screen, from a tiny blurred copy of the picture.
class AmbientGlow {
public:
    static constexpr float SphereRadius = 30;
    static constexpr float UpdateInterval = 0.05f;

    /// Adds the sphere below a node whose +z points at the screen. `size` is that of the tiny copy. Null when the
    /// glow's shader is missing; without the other two it only blurs or smooths less, and says so under `category`.
    static std::unique_ptr<AmbientGlow> Create(Engine::Node& parent, std::string name, Engine::PixelSize size,
                                               const Log::Category& category, AmbientGlowLook look = {});
    ~AmbientGlow();

    Engine::Node& GetNode() const { return *_node; }

    /// The angles from the screen's centre to its side and to its top, in radians.
    void SetScreenHalfAngles(Engine::Vec2 radians);

    /// Call it each frame with a material that draws the picture. It does nothing while the node is inactive.
    void Update(const Engine::Material& picture, float deltaTime);

private:
    using Target = std::shared_ptr<Engine::RenderTexture>;

    AmbientGlow(std::shared_ptr<Engine::Material> material, Engine::PixelSize size, AmbientGlowLook look);

    void Accumulate(const Engine::RenderTexture& reduced, float elapsed);
    void Blur();

    AmbientGlowLook _look;
    Engine::Handle<Engine::Node> _node;
    std::shared_ptr<Engine::Material> _material;
    std::shared_ptr<Engine::Material> _accumulateMaterial;
    std::shared_ptr<Engine::Material> _blurMaterial;
    Target _oversampled;
    Target _reduced;
    Target _accumulated;
    Target _blurTemp;
    Target _blurred;
    Target _average;
    float _sinceUpdate = UpdateInterval;
    Engine::Vec2 _screenHalfAngles{0};
};

} // namespace ViviruZI::Player
