/*
 * Paints a black ellipse with a soft rim into a small texture and hangs it on a quad behind a
 * panel. Attach creates the material first and paints only once it exists, so without the material
 * the caller gets an empty Backdrop and the panel stays as it was.
 */
#include "Application/Presentation/Screens/Roleplay/RoleplayScrim.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Scene/Node.h"

#include <cmath>

namespace ViviruZI::Application::RoleplayScrim {

using namespace Engine;

std::shared_ptr<Texture> NewTexture()
{
    constexpr int Width = 160;
    constexpr int Height = 90;
    Image image(Width, Height);
    for (int i = 0; i < Height; ++i) {
        for (int j = 0; j < Width; ++j) {
            const float u = (j + 0.5f) / Width * 2 - 1;
            const float v = (i + 0.5f) / Height * 2 - 1;
            // The fade starts at radius SolidFraction and ends at 1: radius 0.775 gives t = 0.5
            // and about half alpha. Corners lie beyond radius 1, and the clamp keeps them fully
            // clear.
            const float t = std::clamp((std::sqrt(u * u + v * v) - SolidFraction) / (1 - SolidFraction), 0.0f, 1.0f);
            const float a = std::clamp(1 - t * t * (3 - 2 * t), 0.0f, 1.0f);
            image.At(j, i) = {0, 0, 0, static_cast<std::uint8_t>(std::nearbyint(a * 255))};
        }
    }
    return Texture::FromImage(image);
}

Backdrop Attach(Node* panel, float cardWidthCss, float cardHeightCss, float pixelsPerUnit)
{
    if (!panel)
        return {};
    auto material = Material::Create("ViviruZI/ScorePanelScrim", RenderState::Transparent());
    if (!material) {
        Log::Warning(Logs::Roleplay, "ViviruZI-ScorePanelScrim is missing from Resources — the passthrough backdrop is "
                                     "skipped");
        return {};
    }
    auto texture = NewTexture();
    material->SetMainTexture(texture);
    material->SetMainColor({0, 0, 0, Alpha});
    auto& quad = panel->CreateChild("RoleplayScrim");
    quad.SetLocalPosition({0, 0, Behind});
    // A card 1000 CSS pixels wide at 250 per unit is 4 units, so the quad gets 12.
    quad.SetLocalScale(Vec3(cardWidthCss / pixelsPerUnit * Spread, cardHeightCss / pixelsPerUnit * Spread, 1));
    quad.Add<MeshRenderer>(Primitives::Quad(), material);
    return {texture, material};
}

} // namespace ViviruZI::Application::RoleplayScrim
