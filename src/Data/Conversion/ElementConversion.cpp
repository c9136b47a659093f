/*
 * Converts one authored element into what the player shows. `ConvertElement` first maps the
 * authored kind to a player type, and that type then decides how the label is built and which
 * further part (hotspot, timer, icon, media or sound) is filled in. The action is resolved
 * separately, from the links. Slides take their own path through `ConvertSlideElement`. On both
 * paths attachments pass `RequireSafeNames` before they reach the result.
 */
#include "Data/Conversion/ElementConversion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/SafeName.h"
#include "Core/Text/Strings.h"
#include "Data/Conversion/PolygonProjection.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Data/Lookup/NuvaroConstants.h"

namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter {
namespace {

// Upper limit for the circle that replaces a polygon, as a full diameter and not a radius.
constexpr float MaxFallbackCircleDegrees = 90;

/// The player makes file names of these in the middle of a run, which is too late to find that it cannot.
const FlatAttachmentData& RequireSafeNames(const FlatAttachmentData& attachment)
{
    RequireSafeFileName(attachment.Id);
    for (const SubtitleData& subtitle : attachment.Subtitles)
        RequireSafeFileName(subtitle.Language);
    // Returns the same object, so the check can stand inside an expression. The reference lives
    // only as long as the argument.
    return attachment;
}

struct PixelSize {
    int Width = 0;
    int Height = 0;
};

// Takes the first variant of the normal kind. Without one, or where a side is missing, the size is
// 0, which here means unknown.
PixelSize NormalSize(const FlatAttachmentData& attachment)
{
    for (const FlatAttachmentVariantData& variant : attachment.Variants) {
        if (EqualsIgnoreCase(variant.Kind, NuvaroConstants::VariantNormal))
            return {variant.Width.value_or(0), variant.Height.value_or(0)};
    }
    return {};
}

PlayerElementType MapElementKind(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Answer:
    case ElementKind::Button: return PlayerElementType::Button;
    case ElementKind::Hotspot: return PlayerElementType::Hotspot;
    case ElementKind::Direction: return PlayerElementType::Direction;
    case ElementKind::Timer: return PlayerElementType::Timer;
    case ElementKind::Transition: return PlayerElementType::Transition;
    case ElementKind::MediaPanelButton: return PlayerElementType::IconButton;
    case ElementKind::Audio: return PlayerElementType::Audio;
    // Captions such as questions and information end here, and so does a kind without a case of
    // its own.
    default: return PlayerElementType::Tooltip;
    }
}

// The first match wins: the ending beats random scenes, and those beat a single scene. A media
// panel button opens its panel only when it has no link.
ElementAction BuildAction(const ElementData& element)
{
    if (element.LinkToEnding.value_or(false))
        return {.Type = ElementActionType::GoToEnding};
    if (!element.RandomizedLinkToIds.empty())
        return {.Type = ElementActionType::RandomScene, .RandomSceneIds = element.RandomizedLinkToIds};
    if (!element.LinkToId.empty())
        return {.Type = ElementActionType::GoToScene, .TargetSceneId = element.LinkToId};
    if (element.Kind == ElementKind::MediaPanelButton)
        return {.Type = ElementActionType::OpenMediaPanel};
    return {};
}

std::optional<LabelData> BuildLabel(const ElementData& element, PlayerElementType type, bool hideHotspotTooltips)
{
    LabelData label{.Text = Trim(element.Label), .Size = element.LabelSize, .Show = true, .Letter = element.Letter};
    switch (type) {
    case PlayerElementType::Tooltip:
    case PlayerElementType::Button:
    case PlayerElementType::Transition: break;
    case PlayerElementType::Hotspot:
    // The scene's setting can only hide the label. With hiding off, an element that says nothing
    // shows it.
    case PlayerElementType::Direction: label.Show = !hideHotspotTooltips && element.ShowLabel.value_or(true); break;
    case PlayerElementType::IconButton: label.Show = element.ShowLabel.value_or(true); break;
    // A timer's authored text is dropped, and its label is shown only on request, the opposite
    // default to the other types.
    case PlayerElementType::Timer:
        label.Text.clear();
        label.Show = element.ShowLabel.value_or(false);
        break;
    case PlayerElementType::Audio: return std::nullopt;
    }
    return label;
}

float DefaultDiameterDegrees(HotspotSize size)
{
    switch (size) {
    case HotspotSize::Small: return 3.76f;
    case HotspotSize::Large: return 10.29f;
    default: return 7.03f;
    }
}

/// A polygon that cannot be laid onto one plane becomes a circle, so that it can still be activated.
void FitPolygon(HotspotData& hotspot)
{
    // `Project` may give nothing. The circle then keeps the width and height that `BuildHotspot`
    // has already set.
    hotspot.Polygon = PolygonProjection::Project(hotspot.Points);
    if (hotspot.Polygon && hotspot.Polygon->FitsOnePlane())
        return;
    hotspot.Shape = HotspotShape::Circle;
    if (hotspot.Polygon) {
        // The farthest vertex gives the radius, so 30 degrees makes a circle 60 wide, while 50
        // would make 100 and is cut to 90.
        hotspot.WidthDegrees = std::min(2 * hotspot.Polygon->MaxVertexAngleDegrees, MaxFallbackCircleDegrees);
        hotspot.HeightDegrees = hotspot.WidthDegrees;
    }
}

HotspotData BuildHotspot(const ElementData& element)
{
    // Width and height fall back separately: a small hotspot with an authored width of 5 and no
    // height becomes 5 by 3.76.
    const float diameter = DefaultDiameterDegrees(element.HotspotSize);
    HotspotData hotspot{
        .Size = element.HotspotSize,
        .Shape = element.HotspotShape.value_or(HotspotShape::Circle),
        .WidthDegrees = element.HotspotWidth.value_or(diameter),
        .HeightDegrees = element.HotspotHeight.value_or(diameter),
        .RotationDegrees = element.HotspotRotation.value_or(0),
        .Hidden = element.HotspotHidden.value_or(false),
        .RevealAfterSeconds = element.HotspotRevealAfter,
    };
    if (element.HotspotPoints) {
        for (const HotspotPointData& point : *element.HotspotPoints)
            hotspot.Points.push_back({point.X, point.Y});
    }
    // Only an attachment that serves as the hotspot's picture is taken here. Any other may go to
    // the tooltip that the group conversion adds.
    if (AttachmentIsHotspotPicture(element) && element.FlatAttachment) {
        const PixelSize size = NormalSize(*element.FlatAttachment);
        hotspot.ImageAttachmentId = RequireSafeNames(*element.FlatAttachment).Id;
        hotspot.ImageWidth = size.Width;
        hotspot.ImageHeight = size.Height;
    }
    // Must come after the points and the default size are in place, since `FitPolygon` reads the
    // points and may replace the size.
    if (hotspot.Shape == HotspotShape::Polygon)
        FitPolygon(hotspot);
    return hotspot;
}

TimerData BuildTimer(const ElementData& element)
{
    using Limits = std::numeric_limits<int>;
    // Computed in 64 bits so that a large minute count cannot overflow before the clamp. 2 minutes
    // and 30 seconds give 150, and a total beyond the range of `int` stops at its limit.
    const std::int64_t seconds = std::int64_t{60} * element.TimerMinutes.value_or(0) + element.TimerSeconds.value_or(0);
    return {static_cast<int>(std::clamp<std::int64_t>(seconds, Limits::min(), Limits::max()))};
}

IconData BuildIcon(const ElementData& element)
{
    return {element.LabelIconCode};
}

FlatMediaType DetermineFlatMediaType(const FlatAttachmentData& attachment)
{
    if (EqualsIgnoreCase(attachment.Kind, NuvaroConstants::FlatAttachmentAudio))
        return FlatMediaType::Audio;
    // A kind that is filled in settles the matter alone. The duration is consulted only when the
    // kind is empty, and sound is never inferred from it.
    const bool isImage = attachment.Kind.empty()
                             ? attachment.Duration == "0"
                             : EqualsIgnoreCase(attachment.Kind, NuvaroConstants::FlatAttachmentImage);
    return isImage ? FlatMediaType::Image : FlatMediaType::Video;
}

std::optional<FlatMediaData> BuildFlatMedia(const ElementData& element)
{
    if (!element.FlatAttachment)
        return std::nullopt;
    const FlatAttachmentData& attachment = RequireSafeNames(*element.FlatAttachment);
    const PixelSize size = NormalSize(attachment);
    return FlatMediaData{
        .AttachmentId = attachment.Id,
        .Type = DetermineFlatMediaType(attachment),
        .Width = size.Width,
        .Height = size.Height,
        .Volume = element.Volume.value_or(0),
        .Waveform = attachment.Waveform.value_or(std::vector<float>()),
    };
}

AudioData BuildAudio(const ElementData& element)
{
    return {element.AudioInteraction.value_or(AudioInteraction::Autoplay), element.AudioLoop.value_or(false)};
}

// The named kinds come first. An empty or unrecognised kind falls through to the duration.
SlideType DetermineSlideType(const FlatAttachmentData& attachment)
{
    if (EqualsIgnoreCase(attachment.Kind, NuvaroConstants::FlatAttachmentImage))
        return SlideType::Image;
    if (EqualsIgnoreCase(attachment.Kind, NuvaroConstants::FlatAttachmentVideo))
        return SlideType::Video;
    if (EqualsIgnoreCase(attachment.Kind, NuvaroConstants::FlatAttachmentAudio))
        return SlideType::Audio;
    return attachment.Duration == "0" ? SlideType::Image : SlideType::Video;
}

} // namespace

PlaybackElement ConvertElement(const ElementData& element, bool hideHotspotTooltips)
{
    const PlayerElementType type = MapElementKind(element.Kind);
    // An element without an id gets a new one at every conversion, so nothing lasting can refer to
    // it.
    PlaybackElement converted{
        .Id = element.Id ? *element.Id : NewGuid(),
        .Type = type,
        .Action = BuildAction(element),
        .Points = element.Points.value_or(0),
        .FadeIn = element.FadeIn,
        .Position = {element.AnchorX.value_or(0), element.AnchorY.value_or(0)},
        .Label = BuildLabel(element, type, hideHotspotTooltips),
    };
    switch (type) {
    case PlayerElementType::Hotspot:
        converted.Hotspot = BuildHotspot(element);
        // A projected polygon is placed by its own centre instead of the authored anchor. This
        // also holds when `FitPolygon` has turned it into a circle, because the projection is
        // kept.
        if (const std::optional<HotspotPolygon>& polygon = converted.Hotspot->Polygon)
            converted.Position = {polygon->CentreYawDegrees, polygon->CentrePitchDegrees};
        break;
    case PlayerElementType::Timer: converted.Timer = BuildTimer(element); break;
    case PlayerElementType::IconButton: converted.Icon = BuildIcon(element); break;
    case PlayerElementType::Tooltip: converted.FlatMedia = BuildFlatMedia(element); break;
    case PlayerElementType::Audio:
        converted.FlatMedia = BuildFlatMedia(element);
        converted.Audio = BuildAudio(element);
        break;
    default: break;
    }
    return converted;
}

PlaybackSlide ConvertSlideElement(const ElementData& element)
{
    PlaybackSlide slide{.Id = element.Id.value_or(""), .Title = element.Label, .Volume = element.Volume.value_or(0)};
    // Without an attachment the slide is text, the one case in which the description is carried
    // over. The id stays empty when absent, unlike that of an element.
    if (!element.FlatAttachment) {
        slide.Type = SlideType::Text;
        slide.Description = element.Description;
        return slide;
    }
    slide.Type = DetermineSlideType(*element.FlatAttachment);
    slide.Attachment = RequireSafeNames(*element.FlatAttachment);
    return slide;
}

} // namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter
