/*
 * Draws a ray's laser as a tube mesh on a node of its own. Each Update takes the points of the
 * RayLine, trims them, lifts them a little and rebuilds the mesh, or hides the renderer when no
 * laser is wanted or trimming leaves nothing. Interactor, line and renderer are held by handles
 * that may go empty, so they are tested before use.
 */
#include "XR/Rays/LaserTube.h"

#include "Core/Text/Numbers.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "XR/Input/InputModeService.h"
#include "XR/Models/ModelBuilder.h"
#include "XR/Rays/LaserGeometry.h"

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr float CurveEndOffset = 0.03f;
constexpr float OriginUpOffset = 0.01f;
constexpr float AlphaAtBase = 0.8f;

constexpr Color GreenLight{0.577f, 0.849f, 0.805f};
constexpr Color YellowLight{0.937f, 0.843f, 0.327f};
constexpr Color YellowSaturated{0.910f, 0.776f, 0.039f};
constexpr Color TransparentNormalColor{0.95f, 0.95f, 0.95f, 0.3f};
constexpr Color TransparentPressColor = YellowSaturated.WithAlpha(0.3f);

/// White that fades to nothing from v = 0 to v = 1, which is from the picture's last row to its first.
std::shared_ptr<Texture> AlphaGradient()
{
    constexpr int Rows = 64;
    Image image(1, Rows);
    // Row 63 gets 255 * 0.8 = 204 and row 0 gets 0.
    for (int row = 0; row < Rows; ++row)
        image.At(0, row) = {255, 255, 255,
                            static_cast<std::uint8_t>(RoundToInt(255.0 * AlphaAtBase * row / (Rows - 1)))};
    return Texture::FromImage(image);
}

} // namespace

LaserTube::LaserTube(RayInteractor& interactor, RayLine& line, bool opaque)
    : _interactor(interactor),
      _line(line),
      _opaque(Material::Create("Unlit", HeldSolidState)),
      _transparent(Material::Create("Unlit", RenderState::Transparent()))
{
    // The line itself now stops 3 cm short of a hit, before Trim takes its share.
    line.EndOffset = CurveEndOffset;
    _transparent->SetMainTexture(AlphaGradient());
    _renderer =
        Node::Create("LaserMesh_" + interactor.GetNode().Name()).Add<MeshRenderer>(std::make_shared<Mesh>(), nullptr);
    _renderer->SetSortingOrder(HeldSortingOrder + 1);
    _renderer->SetEnabled(false);
    SetOpaque(opaque);
}

LaserTube::~LaserTube()
{
    if (_renderer)
        _renderer->GetNode().Destroy();
}

void LaserTube::SetOpaque(bool opaque)
{
    if (_renderer)
        _renderer->SetMaterial(opaque ? _opaque : _transparent);
}

void LaserTube::Update(bool controllerHeld)
{
    if (!_renderer)
        return;
    auto points = IsWanted(controllerHeld) ? LaserGeometry::Trim(_line->Points()) : std::vector<Vec3>();
    _renderer->SetEnabled(!points.empty());
    if (points.empty())
        return;

    // Trim returned a copy, so this shift leaves the RayLine's own points, and its stale test,
    // untouched.
    for (auto& point : points)
        point += _interactor->GetNode().Up() * OriginUpOffset;
    LaserGeometry::BuildTube(points, *_renderer->GetMesh());
    // Both materials are coloured, so SetOpaque can switch between them without showing an old
    // colour.
    _opaque->SetMainColor(_interactor->IsPressed() ? YellowLight : GreenLight);
    _transparent->SetMainColor(_interactor->IsPressed() ? TransparentPressColor : TransparentNormalColor);
}

bool LaserTube::IsOfHeldController() const
{
    return _interactor && !_interactor->IsHand() && _interactor->IsActiveAndEnabled();
}

std::string LaserTube::LineName() const
{
    return _line ? _line->GetNode().Name() : "(no line)";
}

// IsRayActive asks about this frame's cast, so Update belongs after the casts. A stale line is
// hidden rather than drawn away from its ray.
bool LaserTube::IsWanted(bool controllerHeld) const
{
    return _interactor && _line && _interactor->IsRayActive() && !_line->IsStale() &&
           !(_interactor->IsHand() && controllerHeld) && InputModeService::EffectiveUseController();
}

} // namespace ViviruZI::XR
