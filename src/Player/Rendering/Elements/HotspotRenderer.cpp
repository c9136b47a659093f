/*
 * Builds a clickable area from the hotspot's shape, then shows, hides or reveals it as the state
 * updates come in. MakeArea picks a polygon, a picture or an ellipse, and the constructor hands
 * the result to the base class as the root, so the area itself takes the size, the clicks and the
 * opacity. Picking and opacity are kept apart: a hidden hotspot can be clicked before it is
 * revealed.
 */
#include "Player/Rendering/Elements/HotspotRenderer.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Data/Lookup/MediaNaming.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Player/LogCategories.h"
#include "Player/Media/Lanes/FlatMediaLetterbox.h"
#include "Player/Media/PlayerMediaFiles.h"
#include "Player/Rendering/Elements/HitAreas.h"

namespace ViviruZI::Player {
namespace {

using namespace Toolkit;

constexpr float OutlineWidth = 3;
constexpr float PolygonWideShapeWarningDegrees = 35;
constexpr float FillAlpha = 0.5f;

Ref<> MakeEllipse(Color color)
{
    return Make<EllipseHitArea>(color.WithAlpha(FillAlpha), color, OutlineWidth);
}

Ref<> MakePolygon(const std::string& id, const HotspotPolygon& polygon, Color color)
{
    // The limit applies to half the span: a vertex 40 degrees out is logged as a span of 80. The
    // polygon is built either way.
    if (polygon.MaxVertexAngleDegrees > PolygonWideShapeWarningDegrees)
        Log::Warning(Logs::HotspotRenderer,
                     "polygon hotspot {} spans {:.0f} degrees. One flat plane holds it, but it sits "
                     "measurably off the sphere at the edges — worth knowing if it looks detached from what it traces.",
                     id, 2 * polygon.MaxVertexAngleDegrees);
    return Make<PolygonHitArea>(polygon, color.WithAlpha(FillAlpha), color, OutlineWidth)
        .WithClass("player-hotspot--polygon");
}

// Returns nothing when the id or the folder is empty, or the file is missing or unreadable.
// MakeImage then sets no picture and no mask, so the whole box still takes clicks.
std::optional<Engine::Image> LoadPicture(const std::string& id, const HotspotData& hotspot,
                                         const std::filesystem::path& folder)
{
    if (hotspot.ImageAttachmentId.empty() || folder.empty()) {
        Log::Warning(Logs::HotspotRenderer,
                     "hotspot {} is IMAGE but has no picture to draw (attachment='{}', folder='{}'). "
                     "Staying rectangular and invisible.",
                     id, hotspot.ImageAttachmentId, folder.string());
        return {};
    }
    const auto path = folder / MediaNaming::FlatMediaFileName(hotspot.ImageAttachmentId, false);
    if (!Files::Exists(path)) {
        Log::Warning(Logs::HotspotRenderer, "image hotspot picture not found: {}", path.string());
        return {};
    }
    auto picture = PlayerMediaFiles::ReadPicture(path);
    if (!picture.IsSuccess) {
        Log::Warning(Logs::HotspotRenderer, "could not load image hotspot picture {}: {}", path.string(),
                     picture.Error);
        return {};
    }
    return FlatMediaLetterbox::Trim(std::move(picture.Value), hotspot.ImageWidth, hotspot.ImageHeight);
}

Ref<> MakeImage(const std::string& id, const HotspotData& hotspot, const std::filesystem::path& folder)
{
    const auto area = Make<AlphaMaskedImage>().WithClass("player-hotspot--image");
    if (const auto picture = LoadPicture(id, hotspot, folder)) {
        // The mask and the texture are made from the same trimmed picture, so that clicks and
        // drawing agree.
        auto mask = Utils::AlphaHitMask::Build(*picture);
        if (mask && mask->IsEmpty())
            Log::Warning(Logs::HotspotRenderer,
                         "hotspot {} uses an image that is transparent everywhere, so nothing in it "
                         "can be clicked. Most likely not what the author meant.",
                         id);
        area->SetMask(std::move(mask));
        area->Style().SetBackgroundImage(Engine::Texture::FromImage(*picture));
    }
    return area;
}

Ref<> MakeArea(const PlaybackElement& element, const RenderContext& context)
{
    const auto hotspot = element.Hotspot.value_or(HotspotData());
    // A polygon shape without polygon data falls through to the ellipse. A real polygon returns
    // here, before the rotation is applied.
    if (hotspot.Shape == HotspotShape::Polygon && hotspot.Polygon)
        return MakePolygon(element.Id, *hotspot.Polygon, context.PrimaryColor);

    const auto area = hotspot.Shape == HotspotShape::Image ? MakeImage(element.Id, hotspot, context.MediaFolderPath)
                                                           : MakeEllipse(context.PrimaryColor);
    if (hotspot.RotationDegrees != 0)
        area->Style().SetRotate(hotspot.RotationDegrees);
    return area;
}

} // namespace

// The pointer is copied to the base class and not moved, because MakeArea and _revealed read it in
// the same initializer list.
HotspotRenderer::HotspotRenderer(std::shared_ptr<const PlaybackElement> element, Vec2 size,
                                 const RenderContext& context)
    : ElementRenderer(element, "hotspot", MakeArea(*element, context)),
      _revealed(!element->Hotspot || !element->Hotspot->Hidden)
{
    _root.WithClass("player-hotspot")->Style().SetSize(size.x, size.y);
    ActivateOnClick(_root);
}

void HotspotRenderer::UpdateState(bool isVisible, bool isInteractable)
{
    // It keeps its room while it is away, so that its caption does not jump.
    const bool isThere = isVisible || isInteractable;
    _root->SetPickable(isThere);
    _root->Style().SetOpacity(isVisible && _revealed ? 1 : 0);

    // The countdown starts at the first update that finds the hotspot there. The exchange stands
    // last, so an update that fails an earlier test does not use up the single start. _revealed is
    // false only when there is hotspot data, which makes the access valid. A negative delay counts
    // as 0, and the timer sets just the flag: the opacity follows at the next UpdateState.
    if (isThere && !_revealed && _element->Hotspot->RevealAfterSeconds && !std::exchange(_revealScheduled, true))
        _root->After(std::chrono::seconds(std::max(0, *_element->Hotspot->RevealAfterSeconds)),
                     [this] { _revealed = true; });
}

} // namespace ViviruZI::Player
