#pragma once

#include "Engine/Scene/Handle.h"

#include <filesystem>
#include <memory>

namespace ViviruZI::Engine {
class Material;
class Node;
class Shader;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::Player {

/// Hides the camera rig at the bottom of a panorama under a dark disc with a soft rim, and optionally a logo.
class NadirDisc {
public:
    /// Covers the cap of that full angle around straight down. The shader "Unlit" serves for both.
    NadirDisc(Engine::Node& parent, float sphereRadius, float angleDegrees,
              std::shared_ptr<Engine::Shader> backgroundShader, std::shared_ptr<Engine::Shader> logoShader);
    NadirDisc(const NadirDisc&) = delete;
    NadirDisc& operator=(const NadirDisc&) = delete;
    ~NadirDisc();

    void LoadLogoFromFile(const std::filesystem::path& filePath);

    /// Shows the circle that fits in the picture. Null is ignored.
    void SetLogo(std::shared_ptr<Engine::Texture> texture);

private:
    Engine::Handle<Engine::Node> _root;
    Engine::Handle<Engine::Node> _logo;
    std::shared_ptr<Engine::Material> _logoMaterial;
};

} // namespace ViviruZI::Player
