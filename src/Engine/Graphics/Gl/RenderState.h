#pragma once

namespace ViviruZI::Engine {

/// The usual values of a render queue. Lower queues are drawn first.
namespace RenderQueues {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueues

enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };

/// A triangle's front is the side from which its corners run clockwise.
enum class CullMode { None, Back, Front };

/// The fixed-function half of a material.
struct RenderState {
    int Queue = RenderQueues::Geometry;
    BlendMode Blend = BlendMode::Opaque;
    CullMode Cull = CullMode::None;
    bool DepthTest = true;
    bool DepthWrite = true;

    /// Behind everything, at no cost in depth testing.
    static constexpr RenderState Background()
    {
        return {RenderQueues::Background, BlendMode::Opaque, {}, false, false};
    }
    static constexpr RenderState Transparent(int queue = RenderQueues::Transparent)
    {
        return {queue, BlendMode::Alpha, {}, true, false};
    }
    /// In front of everything in the world, whatever its depth and sorting order.
    static constexpr RenderState Overlay() { return {RenderQueues::Overlay, BlendMode::Alpha, {}, false, false}; }

    /// Sets OpenGL's blending, culling and depth state, and switches the scissor and stencil tests off.
    void Apply(bool targetHasDepth) const;

    bool operator==(const RenderState&) const = default;
};

} // namespace ViviruZI::Engine
