/*
 * Builds, places and feeds the layers around the picture. BuildMirrorAndBlur creates the quads
 * once and then lays them out from the screen quad's current scale, which also aims the glow, so a
 * change of picture size or band share shows only after another layout. RefreshEdgeStrips copies
 * the picture's right edge out of Hold; the band's material samples that copy, its averaged
 * version and Hold itself. The switches for glow and scrim only record a wish, which
 * ApplyVisibility combines with Showing. ReleaseSurround drops the textures, materials and glow at
 * the end.
 */
#include "AiConversation/Stage/AiConversationStage.h"

#include "AiConversation/LogCategories.h"
#include "AiConversation/Stage/AiConversationStageParts.h"
#include "Core/Log.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"

#include <cmath>

// The band on the right of the picture continues its rightmost tenth, mirrored and ever more blurred; the veil in
// front of it darkens it for the transcript; the scrim behind everything dims a passthrough view; the glow lights the
// dark around the viewer with the picture's colours.
namespace ViviruZI::AiConversation {

using namespace Engine;

namespace {

// Stays between AuthoredBandFraction and MaxBandFraction, so it is never zero and SetBandRamp can
// divide by it.
float bandFraction = AiConversationStage::AuthoredBandFraction;

constexpr int BlurRampHalvings = 16;
// In metres along the stage's z axis, where smaller values are nearer the viewer: the band goes to
// -BandInFront, the scrim to +ScrimBehind.
constexpr float BandInFront = 0.02f;
constexpr float VeilFrom = 0.82f;
constexpr float ScrimBehind = 0.02f;
// How many times the width of picture plus band, and how many times the picture's height, the
// scrim covers.
constexpr float ScrimSpread = 3;
constexpr int ScrimTextureSize = 128;
constexpr float ScrimSolidFraction = 0.55f;
constexpr PixelSize EdgeStripSize{8, 96};
// A quarter of EdgeStripSize on each axis, so one soft texel stands for a block of 4 by 4 strip
// texels.
constexpr PixelSize EdgeStripSoftSize{2, 12};
constexpr PixelSize GlowSize{32, 21};

std::shared_ptr<Texture> measuredScrim;
// The scrim's pixels, kept in main memory so that ReportScrim can look up alphas without reading a
// texture back. Shared by all stages: it describes the scrim built last and outlives
// ReleaseSurround.
std::shared_ptr<Image> measuredScrimImage;

// Clamps before converting, because casting a float outside the target's range is undefined.
// Rounds to the nearest step: 0.4 gives 102.
std::uint8_t AlphaByte(float alpha)
{
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(alpha, 0.0f, 1.0f) * 255));
}

/// Opaque inside `solid` of the half side, fading smoothly to nothing at the border.
Image SoftEllipse(int width, int height, float solid)
{
    // Distances are taken from texel centres, in half sides from the middle. With solid at 0.55, a
    // texel 0.775 out has t = 0.5 and alpha 0.5, and from 1 outwards, corners included, alpha is
    // 0. A solid of 1 would divide by zero.
    Image image(width, height);
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const float u = (j + 0.5f) / static_cast<float>(width) * 2 - 1;
            const float v = (i + 0.5f) / static_cast<float>(height) * 2 - 1;
            const float t = std::clamp((std::sqrt(u * u + v * v) - solid) / (1 - solid), 0.0f, 1.0f);
            image.At(j, i) = {0, 0, 0, AlphaByte(1 - t * t * (3 - 2 * t))};
        }
    }
    return image;
}

void SetCorners(Material* material, float left, float right, float aspect)
{
    if (!material)
        return;
    material->SetFloat("_CornerRadiusLeft", left);
    material->SetFloat("_CornerRadiusRight", right);
    material->SetFloat("_QuadAspect", aspect > 0 ? aspect : 1);
}

// The ramp starts where the band leaves the picture, in shares of the band's own width. With a
// fraction of 0.5 the overlap of 0.1 picture widths is the band's first fifth, so it starts at
// 0.2.
void SetBandRamp(Material* material)
{
    if (!material)
        return;
    material->SetFloat("_RampStart", AiConversationStage::BlurOverlapFraction / bandFraction);
    material->SetFloat("_RampEnd", 1);
    material->SetFloat("_RampSteep", BlurRampHalvings);
}

void SetBandMapping(Material* material, float pictureWidth, float bandWidth)
{
    if (!material)
        return;
    // The negative scale runs the strip backwards, which makes the mirror image. With a fraction
    // of 0.5 the scale is -5: the band's left edge reads strip coordinate 2, the picture's right
    // edge (0.2 across the band) reads 1, the strip's right end, and coordinates fall from there
    // on.
    material->SetMainTextureTransform({-bandWidth / (AiConversationStage::EdgeStripFraction * pictureWidth), 1},
                                      {2, 0});
    material->SetFloat("_FadeIn", AiConversationStage::BandFadeFraction);
    // Where the band lies in the picture's own coordinates: it starts at 0.9 and spans
    // bandFraction, so that over the overlap it can show the very pixels it covers.
    material->SetFloat("_PictureU0", 1 - AiConversationStage::EdgeStripFraction);
    material->SetFloat("_PictureUSpan", bandFraction);
    SetBandRamp(material);
}

// The returned quad shares its material with the renderer, so later settings made through
// StageQuad::Material reach what is drawn.
StageQuad MakeQuad(Node& stage, const char* name, float z, std::shared_ptr<Material> material)
{
    auto& node = stage.CreateChild(name);
    node.SetLocalPosition({0, 0, z});
    auto& renderer = node.Add<MeshRenderer>(Primitives::Quad(), material);
    return {node, renderer, std::move(material)};
}

void Place(const StageQuad& quad, Vec3 position, Vec2 scale)
{
    if (!quad)
        return;
    quad.Node->SetLocalPosition(position);
    quad.Node->SetLocalScale(Vec3(scale, 1));
}

} // namespace

void AiConversationStage::FitBandToViewport(float aspect)
{
    // Chooses the fraction at which picture plus band, at the fallback aspect, fill the viewport's
    // width. For an aspect of 2.1 it is 2.1 / 1.5 - 1 + 0.1 = 0.5, and CompositionWidthFactor is
    // then 1.4, again 2.1 / 1.5. The clamp gives narrower or wider viewports the nearest limit,
    // and an aspect of zero or less gets the authored value.
    bandFraction = aspect <= 0 ? AuthoredBandFraction
                               : std::clamp(aspect / FallbackAspect - 1 + BlurOverlapFraction, AuthoredBandFraction,
                                            MaxBandFraction);
}

float AiConversationStage::BlurBandFraction()
{
    return bandFraction;
}

float AiConversationStage::CompositionWidthFactor()
{
    // The overlap is subtracted because that part of the band lies over the picture and adds no
    // width.
    return bandFraction + 1 - BlurOverlapFraction;
}

float AiConversationStage::DepthShrink(float metresInFront) const
{
    // At 2 m, a quad 0.02 m nearer gets 1.98 / 2 = 0.99. Without a positive distance there is
    // nothing to scale by, so sizes stay as they are.
    const float distance = _parts->DistanceMetres;
    return distance <= 0 ? 1 : (distance - metresInFront) / distance;
}

void AiConversationStage::SetAmbilight(bool on)
{
    if (_parts->Ambilight == on)
        return;
    _parts->Ambilight = on;
    // Before the band exists there is no layout to aim the glow by; LayoutSidePanels creates it
    // then, if it is still wanted.
    if (_parts->Band)
        EnsureGlow();
    ApplyVisibility();
}

void AiConversationStage::SetScrim(bool on)
{
    if (_parts->Scrim == on)
        return;
    // The scrim quad is built whether or not it is wanted, so this only toggles its renderer. A
    // wish made before the quad exists takes effect when EnsureSideQuads ends with
    // ApplyVisibility.
    _parts->Scrim = on;
    ApplyVisibility();
}

SidePanelPlacement AiConversationStage::BuildMirrorAndBlur()
{
    EnsureSideQuads();
    return LayoutSidePanels();
}

void AiConversationStage::EnsureSideQuads()
{
    auto& parts = *_parts;
    if (parts.Band)
        return;
    parts.EdgeStrip = std::make_shared<RenderTexture>(EdgeStripSize.x, EdgeStripSize.y);
    // A new render texture has undefined contents; until the first RefreshEdgeStrips the band
    // would show them.
    parts.EdgeStrip->Clear(Colors::Black);
    parts.SideBlurSoft = std::make_shared<RenderTexture>(EdgeStripSoftSize.x, EdgeStripSoftSize.y);
    parts.SideBlurSoft->Clear(Colors::Black);
    parts.StripCopy =
        Material::Create("Copy", RenderState{RenderQueues::Geometry, BlendMode::Opaque, {}, false, false});
    // Maps the strip's whole width onto picture coordinates 0.9 to 1, the rightmost tenth.
    if (parts.StripCopy)
        parts.StripCopy->SetMainTextureTransform({EdgeStripFraction, 1}, {1 - EdgeStripFraction, 0});

    auto& stage = GetNode();
    const auto soft = parts.SideBlurSoft;
    // The veil darkens the band with the same picture of it, so the band's own draw lays it on: a second quad of the
    // same size over it would work the band's colour out again for every pixel.
    if (auto band = NewBandMaterial(Layer::Band)) {
        band->SetMainTexture(parts.EdgeStrip);
        band->SetTexture("_BlurTex", soft);
        band->SetFloat("_VeilStrength", 1);
        band->SetFloat("_VeilFrom", VeilFrom);
        band->SetRenderQueue(RenderQueues::Transparent);
        parts.Band = MakeQuad(stage, "blur-band", -BandInFront, band);
    }
    GiveHoldToSideLayers();

    const auto image = std::make_shared<Image>(SoftEllipse(ScrimTextureSize, ScrimTextureSize, ScrimSolidFraction));
    parts.ScrimTexture = Texture::FromImage(*image);
    measuredScrim = parts.ScrimTexture;
    measuredScrimImage = image;
    if (auto scrim = NewBandMaterial(Layer::Scrim)) {
        scrim->SetMainTexture(parts.ScrimTexture);
        scrim->SetFloat("_VeilStrength", 0);
        // The band's ramp ends at 1, the quad's far edge. Starting at 2 puts this one beyond the
        // quad, so the scrim gets no blur.
        scrim->SetFloat("_RampStart", 2);
        scrim->SetFloat("_RampEnd", 3);
        scrim->SetFloat("_Alpha", ScrimAlpha);
        scrim->SetFloat("_TexAlpha", 1);
        scrim->SetFloat("_FogStrength", 0);
        scrim->SetFloat("_ZWrite", 0);
        // Before the screen, which writes no depth: drawn after it, the scrim would darken the picture it lies behind.
        scrim->SetRenderQueue(RenderQueues::Geometry - 100);
        parts.ScrimQuad = MakeQuad(stage, "scrim", ScrimBehind, scrim);
    }
    // The quads may be built while the stage is already fading, so they take over its present
    // state. The scrim's alpha is scaled by its ceiling: at a fade of 0.5 it gets 0.45.
    for (const auto* quad : {&parts.Band, &parts.ScrimQuad}) {
        if (quad->Material) {
            quad->Material->SetFloat("_Alpha", quad == &parts.ScrimQuad ? parts.Fade * ScrimAlpha : parts.Fade);
            quad->Material->SetFloat("_Brightness", parts.Picture);
        }
    }
    ApplyVisibility();
}

// Hands over whatever Hold is at the time of the call, so it has to run again whenever Hold is
// replaced.
void AiConversationStage::GiveHoldToSideLayers()
{
    auto& parts = *_parts;
    if (parts.Band.Material)
        parts.Band.Material->SetTexture("_PictureTex", parts.Hold);
}

SidePanelPlacement AiConversationStage::LayoutSidePanels()
{
    auto& parts = *_parts;
    const Vec2 size = parts.Screen ? Vec2(parts.Screen.Node->LocalScale()) : parts.FrameMetres;
    const float w = size.x;
    const float h = size.y;
    const float b = bandFraction;
    const float bandWidth = w * b;
    // Half of what the band adds to the width. Moving the picture left by it keeps picture and
    // band centred together. For a picture 1.5 m wide and a fraction of 0.5, shift is 0.3, the
    // picture runs from -1.05 to 0.45 and the band from 0.3 to 1.05.
    const float shift = w * (b - BlurOverlapFraction) / 2;
    if (parts.Screen) {
        parts.Screen.Node->SetLocalPosition({-shift, 0, 0});
        // Only the outer corners are rounded: the left ones here, the right ones on the band.
        // Rounding the inner ones would leave notches at the seam.
        SetCorners(parts.Screen.Material.get(), CornerRadiusFraction, 0, w / h);
    }
    const float x = w / 2 - BlurOverlapFraction * w + bandWidth / 2 - shift;

    const float bandShrink = DepthShrink(BandInFront);
    Place(parts.Band, {x * bandShrink, 0, -BandInFront}, Vec2(bandWidth, h) * bandShrink);
    SetCorners(parts.Band.Material.get(), 0, CornerRadiusFraction, bandWidth / h);
    SetBandMapping(parts.Band.Material.get(), w, bandWidth);

    const float distance = parts.DistanceMetres;
    // The scrim stands farther away, so it grows by the inverse idea of DepthShrink: at 2 m by
    // 2.02 / 2 = 1.01.
    const float scrimGrow = distance <= 0 ? 1 : (distance + ScrimBehind) / distance;
    const Vec2 scrimSize = Vec2(ScrimSpread * w * CompositionWidthFactor(), ScrimSpread * h) * scrimGrow;
    Place(parts.ScrimQuad, {0, 0, ScrimBehind}, scrimSize);
    SetCorners(parts.ScrimQuad.Material.get(), 0, 0, scrimSize.x / scrimSize.y);

    // The band stands nearer by as much as it is smaller, so the two meet on the picture's plane.
    parts.CompositionMin = {-shift - w / 2, -h / 2};
    parts.CompositionMax = {x + bandWidth / 2, h / 2};
    EnsureGlow();

    // These measures hold on the picture's plane, without bandShrink. Whoever puts something at
    // another depth has to scale it for that depth.
    const SidePanelPlacement placement{.OffsetMetres = x,
                                       .WidthMetres = bandWidth,
                                       .HeightMetres = h,
                                       .YawDegrees = 0,
                                       .DistanceMetres = distance,
                                       .PictureWidthMetres = w,
                                       .LeftEdgeMetres = -shift - w / 2,
                                       .FadeInFraction = BandFadeFraction};
    SideLayoutChanged.Raise(placement);
    return placement;
}

void AiConversationStage::ApplyVisibility()
{
    auto& parts = *_parts;
    // The glow is switched by its node, the quads by their renderers, so the quads' nodes stay
    // usable for layout while hidden.
    for (const auto* quad : {&parts.Screen, &parts.Band})
        if (*quad)
            quad->Renderer->SetEnabled(parts.Showing);
    if (parts.ScrimQuad)
        parts.ScrimQuad.Renderer->SetEnabled(parts.Showing && parts.Scrim);
    if (parts.Glow)
        parts.Glow->GetNode().SetActive(parts.Showing && parts.Ambilight);
}

void AiConversationStage::RefreshEdgeStrips()
{
    auto& parts = *_parts;
    if (!parts.Hold || !parts.EdgeStrip || !parts.StripCopy)
        return;
    // The strip has to be filled first, since the soft blur is averaged from it. SideBlurSoft
    // needs no check of its own: it is created and released together with EdgeStrip.
    parts.EdgeStrip->Blit(*parts.Hold, *parts.StripCopy);
    // Halving it step by step comes to the same mean, at the cost of a wait for each step.
    parts.SideBlurSoft->BlitMean(*parts.EdgeStrip);
}

void AiConversationStage::EnsureGlow()
{
    auto& parts = *_parts;
    if (!parts.Ambilight) {
        if (parts.Glow)
            parts.Glow->GetNode().SetActive(false);
        return;
    }
    if (!parts.Glow) {
        // A failed creation leaves Glow null, so the next layout tries again.
        parts.Glow = Player::AmbientGlow::Create(GetNode(), "AiConversationGlow", GlowSize, Logs::AiConversation);
        if (!parts.Glow) {
            Log::Warning(Logs::AiConversation, "Ambilight shader not found - the surround stays black.");
            return;
        }
    }
    const Vec2 size = parts.Screen ? Vec2(parts.Screen.Node->LocalScale()) : parts.FrameMetres;
    const float distance = parts.DistanceMetres;
    // Half angles in radians as seen by the viewer, for the picture without its band: 1.5 m wide
    // at 2 m gives atan(0.375), about 0.36.
    parts.Glow->SetScreenHalfAngles({std::atan2(size.x / 2, distance), std::atan2(size.y / 2, distance)});
    auto& sphere = parts.Glow->GetNode();
    // The stage stands this far in front of the camera, so the sphere's centre lands back at the
    // viewer.
    sphere.SetLocalPosition({0, 0, -distance});
    HideGlowBehindPicture();
    ApplyVisibility();
}

/// Once the stage has faded in, the picture and its band hide the glow behind them, but for their rounded outer
/// corners: the band is opaque over the picture's edge, and so is its veil.
void AiConversationStage::HideGlowBehindPicture()
{
    auto& parts = *_parts;
    if (!parts.Glow)
        return;
    // While the stage is still translucent the glow shows through it and has to be drawn there
    // too. Fade is read only here, so this has to run again when the fade reaches or leaves 1.
    if (parts.Fade < 1 || !parts.Band || !parts.Screen) {
        parts.Glow->SetOccluder(std::nullopt);
        return;
    }
    // CompositionMax.y is half the picture's height; doubled, it gives the corner radius in
    // metres, 0.05 for a picture 1 m high.
    parts.Glow->SetOccluder(Player::GlowOccluder{.Distance = parts.DistanceMetres,
                                                 .Min = parts.CompositionMin,
                                                 .Max = parts.CompositionMax,
                                                 .CornerRadius = CornerRadiusFraction * parts.CompositionMax.y * 2});
}

void AiConversationStage::UpdateGlow()
{
    auto& parts = *_parts;
    if (parts.Glow && parts.Hold && parts.Screen.Material)
        parts.Glow->Update(*parts.Screen.Material, Engine::Time::DeltaTime());
}

void AiConversationStage::ReportScrim()
{
    const auto& parts = *_parts;
    const auto* material = parts.ScrimQuad.Material.get();
    const auto alphaAt = [](float r) -> float {
        if (!measuredScrimImage)
            return -1;
        // Turns -1..1 into a column of the 128 texel image, along its middle row. The three logged
        // radii read columns 64, 85 and 115, which come to 1.00, 1.00 and 0.40; -1 means that no
        // scrim was built.
        const int column = std::clamp(static_cast<int>(std::nearbyint((r + 1) * 64)), 0, ScrimTextureSize - 1);
        return measuredScrimImage->At(column, 64).A / 255.0f;
    };
    const Vec3 scale = parts.ScrimQuad ? parts.ScrimQuad.Node->WorldScale() : Vec3(0);
    Log::Info(Logs::ScrimDiag,
              "wanted={} ambilight={} quad={} enabled={} size={:.1f}x{:.1f}m material={} alpha={} "
              "texAlpha={} tex={} texA={:.2f}/{:.2f}/{:.2f} queue={}",
              parts.Scrim ? "True" : "False", parts.Ambilight ? "True" : "False", parts.ScrimQuad ? "ok" : "NULL",
              parts.ScrimQuad && parts.ScrimQuad.Renderer->IsEnabled() ? "True" : "False", scale.x, scale.y,
              material ? material->GetShader()->Name() : "NULL", material ? material->GetFloat("_Alpha") : -1,
              material ? material->GetFloat("_TexAlpha") : -1,
              parts.ScrimTexture ? fmt::format("{}px", parts.ScrimTexture->Width()) : "NULL", alphaAt(0),
              alphaAt(1.0f / 3), alphaAt(0.8f), material ? material->State().Queue : -1);
}

void AiConversationStage::ReleaseSurround()
{
    // Leaves the quads' nodes and renderers in place. While they live, EnsureSideQuads takes the
    // band as built and returns early, so this belongs to teardown and not to a rebuild.
    auto& parts = *_parts;
    parts.EdgeStrip.reset();
    parts.SideBlurSoft.reset();
    parts.StripCopy.reset();
    parts.Band.Material.reset();
    parts.ScrimQuad.Material.reset();
    parts.ScrimTexture.reset();
    parts.Glow.reset();
}

} // namespace ViviruZI::AiConversation
