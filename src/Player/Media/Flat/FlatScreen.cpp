/*
 * Draws a flat scene's picture or video frame on a mesh bent by the shared geometry, and keeps a
 * glow in step with it. The mesh is empty until the first Reshape, which must be repeated when
 * curvature or fit changes. Image and video go through one material, which is also handed to the
 * glow. Changes of shape, visibility or glow setting all end in RefreshGlow, the one place that
 * creates the glow and switches it.
 */
#include "Player/Media/Flat/FlatScreen.h"

#include "Core/Log.h"
#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Scene/Node.h"
#include "Player/LogCategories.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"

#include <cmath>

namespace ViviruZI::Player {

using namespace Engine;

namespace {

// The surface bends only sideways, so the columns carry the curve and two rows are enough.
constexpr std::uint32_t Columns = 64;
constexpr std::uint32_t Rows = 2;
constexpr PixelSize AmbilightSize{32, 18};

/// Over the glow and under everything else, so no depth is needed.
constexpr RenderState ScreenState{RenderQueues::Geometry, BlendMode::Opaque, CullMode::None, false, false};

void ShapeScreen(Mesh& mesh, float distance)
{
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t row = 0; row <= Rows; ++row) {
        for (std::uint32_t column = 0; column <= Columns; ++column) {
            const Vec2 uv = Vec2(column, row) / Vec2(Columns, Rows);
            const auto corner = static_cast<std::uint32_t>(vertices.size());
            // A row has Columns + 1 vertices, so vertex 0 has vertex 65 above it.
            const std::uint32_t above = corner + Columns + 1;
            vertices.push_back({FlatSceneGeometry::SurfacePoint(2 * uv.x - 1, 2 * uv.y - 1, distance), uv});
            // The last row and column only close the quads before them and start none of their
            // own.
            if (row < Rows && column < Columns)
                indices.insert(indices.end(), {corner, above + 1, corner + 1, corner, above, above + 1});
        }
    }
    mesh.Set(std::move(vertices), std::move(indices));
}

} // namespace

FlatScreen::FlatScreen(Node& parent)
    : _node(parent.CreateChild("FlatBackground")),
      _mesh(std::make_shared<Mesh>()),
      _material(Material::Create("ViviruZI/FlatUnlit", ScreenState))
{
    if (!_material)
        throw std::runtime_error("The shader \"ViviruZI/FlatUnlit\" is missing, so the picture cannot be drawn.");
    _node->Add<MeshRenderer>(_mesh, _material);
    // A hidden screen wants no glow, so none is created until the screen is first shown.
    ShowImage(nullptr);
    SetVisible(false);
}

void FlatScreen::Reshape(float distance)
{
    const float pictureDistance = distance + BackgroundGap;
    ShapeScreen(*_mesh, pictureDistance);
    const Vec2 halfSize = FlatSceneGeometry::WorldSize(distance) / 2.0f;
    _halfAngles = {std::atan2(halfSize.x, pictureDistance), std::atan2(halfSize.y, pictureDistance)};
    RefreshGlow();
}

void FlatScreen::ShowImage(std::shared_ptr<Texture> image)
{
    // Video frames use the same material, so their planes are taken off before the picture goes
    // on.
    _planes.Hide(*_material);
    _material->SetMainTexture(std::move(image));
}

bool FlatScreen::IsVisible() const
{
    return _node && _node->IsActiveSelf();
}

void FlatScreen::SetVisible(bool visible)
{
    if (_node)
        _node->SetActive(visible);
    // The glow's node is a sibling of the screen's, not its child, so it has to be switched
    // separately.
    RefreshGlow();
}

void FlatScreen::SetGlowEnabled(bool enabled)
{
    _glowEnabled = enabled;
    RefreshGlow();
}

void FlatScreen::UpdateGlow(float deltaTime)
{
    if (_glow)
        _glow->Update(*_material, deltaTime);
}

const std::string& FlatScreen::ShaderName() const
{
    return _material->GetShader()->Name();
}

void FlatScreen::RefreshGlow()
{
    if (!_node)
        return;

    const bool wanted = _glowEnabled && _node->IsActiveSelf();
    if (wanted && !_glow) {
        _glow =
            AmbientGlow::Create(*_node->Parent(), "FlatBackgroundGlow", AmbilightSize, Logs::FlatBackgroundRenderer);
        if (!_glow) {
            Log::Warning(Logs::FlatBackgroundRenderer, "Ambilight shader not found — surround stays black.");
            // Keeps later refreshes from trying and warning again; only SetGlowEnabled(true)
            // brings another attempt.
            _glowEnabled = false;
        }
    }
    if (_glow) {
        // Passed on at every refresh, so a glow created after Reshape still gets the present
        // angles.
        _glow->SetScreenHalfAngles(_halfAngles);
        _glow->GetNode().SetActive(wanted);
    }
}

} // namespace ViviruZI::Player
