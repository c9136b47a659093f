#include "Player/Media/Flat/AmbientGlow.h"

#include "Core/Log.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Player/LogCategories.h"

#include <utility>
#include <vector>

namespace ViviruZI::Player {

using namespace Engine;

namespace {

/// The picture is first drawn at this multiple of the tiny copy's size and then averaged down, so that each texel of
/// the copy is the mean of 64 samples.
constexpr int Oversampling = 8;

constexpr RenderState Behind(BlendMode blend)
{
    return {RenderQueues::Background + 1, blend, CullMode::None, false, false};
}

std::shared_ptr<RenderTexture> CreateTarget(PixelSize size)
{
    return std::make_shared<RenderTexture>(size.x, size.y);
}

/// Whether the ray from the centre through `direction` meets the occluder's plane inside the occluder shrunk by
/// `inset` across and up, its corners rounded as much as the occluder's.
bool MeetsInside(Vec3 direction, const GlowOccluder& occluder, Vec2 inset)
{
    if (direction.z <= 0)
        return false;
    const Vec2 point = Vec2(direction) * (occluder.Distance / direction.z);
    const Vec2 centre = (occluder.Min + occluder.Max) / 2.0f;
    const Vec2 inner = (occluder.Max - occluder.Min) / 2.0f - inset - occluder.CornerRadius;
    if (inner.x <= 0 || inner.y <= 0)
        return false;
    const Vec2 beyond = glm::max(glm::abs(point - centre) - inner, 0.0f);
    return glm::dot(beyond, beyond) <= occluder.CornerRadius * occluder.CornerRadius;
}

/// The triangles of `mesh` that have at least one corner outside the occluder, the vertices as they are.
std::shared_ptr<Mesh> Uncovered(const Mesh& mesh, const GlowOccluder& occluder)
{
    // Seen from an eye off the centre, a point of the sphere moves against the occluder by at most the eye's offset
    // across, and by the offset along times the point's distance from the middle over the occluder's.
    const Vec2 farthest = glm::max(glm::abs(occluder.Min), glm::abs(occluder.Max));
    const Vec2 inset = AmbientGlow::EyeFreedom * (1.0f + farthest / occluder.Distance);
    const auto& vertices = mesh.Vertices();
    std::vector<bool> covered(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        covered[i] = MeetsInside(vertices[i].Position, occluder, inset);
    std::vector<std::uint32_t> indices;
    const auto& all = mesh.Indices();
    for (std::size_t i = 0; i + 2 < all.size(); i += 3)
        if (!covered[all[i]] || !covered[all[i + 1]] || !covered[all[i + 2]])
            indices.insert(indices.end(), {all[i], all[i + 1], all[i + 2]});
    return std::make_shared<Mesh>(vertices, std::move(indices));
}

} // namespace

std::unique_ptr<AmbientGlow> AmbientGlow::Create(Node& parent, std::string name, PixelSize size,
                                                 const Log::Category& category, AmbientGlowLook look)
{
    const auto material = Material::Create("ViviruZI/FlatAmbilight", Behind(BlendMode::Additive));
    if (!material)
        return nullptr;

    std::unique_ptr<AmbientGlow> glow(new AmbientGlow(material, size, look));
    if (!glow->_blurMaterial)
        Log::Warning(category, "Ambilight blur shader not found — the glow will show banding.");
    if (!glow->_accumulateMaterial)
        Log::Warning(category, "Ambilight smoothing shader not found — the glow will track the video frame by frame.");

    glow->_node = parent.CreateChild(std::move(name));
    glow->_node->SetLocalScale(2 * SphereRadius);
    glow->_node->Add<MeshRenderer>(Primitives::Sphere(Columns, Columns / 2), material);
    return glow;
}

AmbientGlow::AmbientGlow(std::shared_ptr<Material> material, PixelSize size, AmbientGlowLook look)
    : _look(look),
      _material(std::move(material)),
      _accumulateMaterial(Material::Create("ViviruZI/FlatAmbilightAccumulate", Behind(BlendMode::Alpha))),
      _blurMaterial(Material::Create("ViviruZI/FlatAmbilightBlur", Behind(BlendMode::Opaque))),
      _oversampled(CreateTarget(size * Oversampling)),
      _reduced(CreateTarget(size)),
      _accumulated(CreateTarget(size)),
      _blurTemp(CreateTarget(size)),
      _blurred(CreateTarget(size)),
      _average(CreateTarget({1, 1}))
{
    _material->SetMainTexture(_blurred);
    _material->SetTexture("_AverageTex", _average);
    _material->SetFloat("_Reach", look.ReachDegrees * DegreesToRadians);
    _material->SetFloat("_Intensity", look.Intensity);
    _material->SetFloat("_Falloff", look.Falloff);
    // A square spares each pixel the power's logarithm and exponential.
    _material->SetKeyword("SQUARE_FALLOFF", look.Falloff == 2);
    _material->SetFloat("_Diffuse", look.Diffusion);
    _material->SetVector("_SourceTexel", Vec4(1.0f / Vec2(size), 0, 0));
    _material->SetFloat("_SourceJitter", look.SourceJitter);
    _material->SetFloat("_DitherStrength", look.Grain);
    _material->SetKeyword("GRAIN", look.Grain > 0);
    _material->SetFloat("_NoiseScale", look.NoiseScale);
}

AmbientGlow::~AmbientGlow()
{
    if (_node)
        _node->Destroy();
}

void AmbientGlow::SetScreenHalfAngles(Vec2 radians)
{
    if (radians == std::exchange(_screenHalfAngles, radians))
        return;
    _material->SetVector("_ScreenHalfAngles", Vec4(radians, 0, 0));
    RebuildMesh();
}

void AmbientGlow::SetOccluder(std::optional<GlowOccluder> occluder)
{
    if (occluder && occluder->Distance <= 0)
        occluder.reset();
    if (occluder == std::exchange(_occluder, occluder))
        return;
    RebuildMesh();
}

void AmbientGlow::RebuildMesh()
{
    auto* renderer = _node ? _node->Get<MeshRenderer>() : nullptr;
    if (!renderer)
        return;
    // Past its reach the glow adds nothing, so the sphere's cells there are left out: they cost a headset's frame
    // the shading of their vertices and lit no pixel. So are those behind an opaque picture, whose every pixel the
    // picture covers again: in a software renderer that full-view pass is much of the frame.
    auto section =
        Primitives::SphereSection(Columns, Columns / 2, _screenHalfAngles + _look.ReachDegrees * DegreesToRadians);
    renderer->SetMesh(_occluder ? Uncovered(*section, *_occluder) : std::move(section));
}

void AmbientGlow::Update(const Material& picture, float deltaTime)
{
    if (!_node || !_node->IsActiveInHierarchy())
        return;
    _sinceUpdate += deltaTime;
    if (_sinceUpdate < UpdateInterval)
        return;

    // Each step waits for the one before it, and on a headset's frame each costs more in waiting than in drawing.
    _oversampled->Blit(picture);
    _reduced->BlitMean(*_oversampled);
    Accumulate(*_reduced, std::exchange(_sinceUpdate, 0.0f));
    Blur();
    _average->Blit(*_blurred);
}

void AmbientGlow::Accumulate(const RenderTexture& reduced, float elapsed)
{
    if (!_accumulateMaterial || _look.ResponseSeconds <= 0.001f)
        return _accumulated->Blit(reduced);
    _accumulateMaterial->SetFloat("_Blend", Clamp01(1 - std::exp(-elapsed / _look.ResponseSeconds)));
    _accumulated->Blit(reduced, *_accumulateMaterial);
}

void AmbientGlow::Blur()
{
    if (!_blurMaterial)
        return _blurred->Blit(*_accumulated);

    // Each of the look's passes is a five-tap binomial; in a row they make one binomial of four times their number,
    // drawn here once across and once down.
    const Vec2 texel = 1.0f / Vec2(_blurred->Size());
    _blurMaterial->SetFloat("_Spread", 1);
    _blurMaterial->SetInt("_Order", 4 * _look.BlurPasses);
    _blurMaterial->SetVector("_BlurDir", Vec2(texel.x, 0));
    _blurTemp->Blit(*_accumulated, *_blurMaterial);
    _blurMaterial->SetVector("_BlurDir", Vec2(0, texel.y));
    _blurred->Blit(*_blurTemp, *_blurMaterial);
}

} // namespace ViviruZI::Player
