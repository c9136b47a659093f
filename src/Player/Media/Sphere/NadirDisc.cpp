/*
 * Covers the bottom of the sphere with a horizontal disc that fades out towards its rim and can
 * carry a logo. The constructor builds both nodes from one mesh, with the logo as an inactive
 * child of the disc. LoadLogoFromFile reads a texture and hands it to SetLogo, which makes the
 * logo visible.
 */
#include "Player/Media/Sphere/NadirDisc.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Player/LogCategories.h"

namespace ViviruZI::Player {

using namespace Engine;

namespace {

constexpr std::uint32_t Segments = 64;
// The logo's scale and lift are in units of the disc's radius, since it inherits the disc's scale.
// At 0.6 it stays within the opaque part, which reaches to 0.68.
constexpr float LogoScale = 0.6f;
constexpr float LogoLift = 0.002f;
constexpr float SolidRadius = 0.68f;
constexpr int GradientTextureSize = 256;
constexpr int DiscQueue = 2900;

std::shared_ptr<Mesh> CreateDiscMesh()
{
    std::vector<Vertex> vertices{{Vec3(0), Vec2(0.5f)}};
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < Segments; ++i) {
        const float angle = static_cast<float>(i) * 2 * Pi / Segments;
        const Vec2 rim(std::cos(angle), std::sin(angle));
        vertices.push_back({Vec3(rim.x, 0, rim.y), 0.5f + 0.5f * rim});
        // The order of centre, next rim vertex and this one makes the face point up, towards the
        // middle of the sphere. The remainder closes the circle: the last triangle is 0, 1, 64.
        indices.insert(indices.end(), {0, (i + 1) % Segments + 1, i + 1});
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Texture> CreateRadialFadeTexture()
{
    constexpr float Centre = (GradientTextureSize - 1) / 2.0f;
    Image fade(GradientTextureSize, GradientTextureSize);
    for (int y = 0; y < GradientTextureSize; ++y) {
        for (int x = 0; x < GradientTextureSize; ++x) {
            const float radius = std::hypot(static_cast<float>(x) - Centre, static_cast<float>(y) - Centre) / Centre;
            // Halfway through the border, at radius 0.84, the alpha is 0.5; at radius 1 it reaches
            // 0.
            const float alpha = 1 - SmoothStep((radius - SolidRadius) / (1 - SolidRadius));
            fade.At(x, y).A = static_cast<std::uint8_t>(RoundToInt(alpha * 255));
        }
    }
    return Texture::FromImage(fade);
}

} // namespace

NadirDisc::NadirDisc(Node& parent, float sphereRadius, float angleDegrees, std::shared_ptr<Shader> backgroundShader,
                     std::shared_ptr<Shader> logoShader)
    : _root(parent.CreateChild("NadirDisc")), _logo(_root->CreateChild("NadirLogo"))
{
    // The logo's shader serves both materials; the background's is used only when the other is
    // absent.
    const auto shader = logoShader ? std::move(logoShader) : std::move(backgroundShader);
    const auto mesh = CreateDiscMesh();

    const float halfAngle = angleDegrees / 2 * DegreesToRadians;
    const auto discMaterial = std::make_shared<Material>(shader, RenderState::Transparent(DiscQueue));
    discMaterial->SetMainTexture(CreateRadialFadeTexture());
    // The rim touches the sphere: with radius 10 and an angle of 60 degrees, the disc lies 8.66
    // below the centre and has a radius of 5.
    _root->SetLocalPosition({0, -sphereRadius * std::cos(halfAngle), 0});
    _root->SetLocalScale(sphereRadius * std::sin(halfAngle));
    _root->Add<MeshRenderer>(mesh, discMaterial);

    // One queue number above the disc's, so that the logo is drawn over it.
    _logoMaterial = std::make_shared<Material>(shader, RenderState::Transparent(DiscQueue + 1));
    _logo->SetActive(false);
    _logo->SetLocalPosition({0, LogoLift, 0});
    _logo->SetLocalScale(LogoScale);
    _logo->Add<MeshRenderer>(mesh, _logoMaterial);
}

NadirDisc::~NadirDisc()
{
    if (_root)
        _root->Destroy();
}

void NadirDisc::LoadLogoFromFile(const std::filesystem::path& filePath)
{
    if (!Files::Exists(filePath))
        Log::Warning(Logs::NadirDisc, "Logo file not found: {}", filePath.string());
    else if (auto logo = Texture::Load(filePath, {.MipMaps = true, .Filter = TextureFilter::Trilinear}))
        SetLogo(std::move(logo));
    else
        Log::Warning(Logs::NadirDisc, "Failed to load logo texture");
}

void NadirDisc::SetLogo(std::shared_ptr<Texture> texture)
{
    // Without a new texture, a logo set earlier stays as it is.
    if (!texture || !_logo)
        return;
    _logoMaterial->SetMainTexture(std::move(texture));
    _logo->SetActive(true);
}

} // namespace ViviruZI::Player
