#pragma once

#include <memory>

namespace ViviruZI::Engine {
class Material;
class Node;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::Application {

/// A dark, soft-edged quad behind the introduction card in a headset with passthrough on.
namespace RoleplayScrim {

inline constexpr float Spread = 3.0f;
inline constexpr float SolidFraction = 0.55f;
inline constexpr float Alpha = 0.9f;
inline constexpr float Behind = 0.05f;

struct Backdrop {
    std::shared_ptr<Engine::Texture> Texture;
    std::shared_ptr<Engine::Material> Material;
};

/// Both empty when nothing was attached.
Backdrop Attach(Engine::Node* panel, float cardWidthCss, float cardHeightCss, float pixelsPerUnit);
std::shared_ptr<Engine::Texture> NewTexture();

} // namespace RoleplayScrim
} // namespace ViviruZI::Application
