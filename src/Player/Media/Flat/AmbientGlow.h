#pragma once

#include "Core/Log.h"
#include "Engine/Math/Vectors.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <optional>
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

/// An opaque rectangle with rounded corners in front of the glow, upright across its +z at `Distance`, from `Min` to
/// `Max` in metres on that plane: the glow's light behind it is never seen.
struct GlowOccluder {
    float Distance = 0;
    Engine::Vec2 Min{0};
    Engine::Vec2 Max{0};
    float CornerRadius = 0;

    bool operator==(const GlowOccluder&) const = default;
};

/// Lets the colours of a screen spill into the dark around it. The light is drawn on a large sphere about the
/// viewer, behind the screen, from a tiny blurred copy of the picture.
class AmbientGlow {
public:
    static constexpr float SphereRadius = 30;
    static constexpr float UpdateInterval = 0.05f;
    /// The light is worked out at the sphere's vertices: this many around, 3.75 degrees apart, is finer than the
    /// blurred copy that it shows, and it still spares the pixels.
    static constexpr int Columns = 96;

    /// Adds the sphere below a node whose +z points at the screen. `size` is that of the tiny copy. Null when the
    /// glow's shader is missing; without the other two it only blurs or smooths less, and says so under `category`.
    static std::unique_ptr<AmbientGlow> Create(Engine::Node& parent, std::string name, Engine::PixelSize size,
                                               const Log::Category& category, AmbientGlowLook look = {});
    ~AmbientGlow();

    Engine::Node& GetNode() const { return *_node; }

    /// The angles from the screen's centre to its side and to its top, in radians.
    void SetScreenHalfAngles(Engine::Vec2 radians);

    /// How far a head may move from where the sphere was placed and still see no cell missing.
    static constexpr float EyeFreedom = 0.25f;
    /// Leaves out the sphere's cells that lie wholly behind `occluder` for an eye anywhere within `EyeFreedom` of the
    /// sphere's centre; all of them are drawn again without one. The picture stays the same to the last bit, as long as
    /// the occluder is opaque and the eye stays that near.
    void SetOccluder(std::optional<GlowOccluder> occluder);

    /// Call it each frame with a material that draws the picture. It does nothing while the node is inactive.
    void Update(const Engine::Material& picture, float deltaTime);

private:
    using Target = std::shared_ptr<Engine::RenderTexture>;

    AmbientGlow(std::shared_ptr<Engine::Material> material, Engine::PixelSize size, AmbientGlowLook look);

    void RebuildMesh();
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
    std::optional<GlowOccluder> _occluder;
};

} // namespace ViviruZI::Player
