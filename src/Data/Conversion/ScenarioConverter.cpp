/*
 * Builds the player's scenario by walking the authored one scene by scene. A scene's projection
 * decides whether it gets a flat background or sphere media, and its groups come from
 * `BuildGroups`. File paths are composed from ids, languages and sizes through `MediaNaming`,
 * without a look at the disk. An exception from any step leaves `Convert`, so the caller gets a
 * whole scenario or none.
 */
#include "Data/Conversion/ScenarioConverter.h"

#include <algorithm>
#include <stdexcept>

#include "Data/Conversion/GroupConversion.h"
#include "Data/Lookup/FlatAttachmentExtensions.h"
#include "Data/Lookup/MediaNaming.h"
#include "Data/Lookup/NuvaroConstants.h"
#include "Data/Lookup/SceneExtensions.h"
#include "Data/Lookup/VideoExtensions.h"

namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter {
namespace {

std::string InMediaFolder(const std::string& fileName)
{
    return "Media/" + fileName;
}

using SubtitleNaming = std::string (*)(std::string_view ownerId, std::string_view language);

// The naming function is a parameter because scene videos and flat attachments name their subtitle
// files differently.
std::vector<SceneSubtitle> ConvertSubtitles(const std::vector<SubtitleData>& subtitles, std::string_view ownerId,
                                            SubtitleNaming fileName)
{
    std::vector<SceneSubtitle> converted;
    for (const SubtitleData& subtitle : subtitles) {
        // The language is part of the file name, so a subtitle without one is left out.
        if (!subtitle.Language.empty())
            converted.push_back({subtitle.Language, InMediaFolder(fileName(ownerId, subtitle.Language))});
    }
    return converted;
}

// Needs at least one encoding, since the lookup gives null for none and is dereferenced unchecked;
// `ConvertMedia` tests for that first. The reference points into `video` and lives no longer than
// it.
const VideoQualityData& FindQuality(const VideoData& video, MediaSize mediaSize)
{
    return *GetNearestQualityForMediaSize(video, mediaSize);
}

// The cast relies on both enums giving matching kinds the same number, so a change to one must be
// made in the other. An undefined kind becomes a 360-degree video, which agrees with the "video"
// and "mp4" that `SceneMediaFileName` gives it.
SceneMediaType MapMediaKind(MediaKind kind)
{
    return IsDefined(kind) ? static_cast<SceneMediaType>(kind) : SceneMediaType::Video360;
}

/// The file is named after the size that was asked for, also when another encoding had to stand in.
std::optional<SceneMedia> ConvertMedia(const std::optional<VideoData>& video, MediaSize mediaSize)
{
    if (!video || video->Qualities.empty())
        return std::nullopt;
    const VideoQualityData& quality = FindQuality(*video, mediaSize);
    // The kind comes from the encoding that was found, the suffix from the size asked for: for
    // `VeryHigh` with just a low video encoding, the name still ends in "-high.mp4".
    return SceneMedia{
        .Type = MapMediaKind(quality.Kind),
        .Stereoscopic = quality.Stereoscopic.value_or(false),
        .Duration = video->Duration,
        .RelativePath = InMediaFolder(MediaNaming::SceneMediaFileName(video->Id, quality.Kind, mediaSize)),
        .Subtitles = ConvertSubtitles(video->Subtitles, video->Id, MediaNaming::SceneSubtitleFileName),
    };
}

std::optional<FlatBackground> ConvertFlatBackground(const SceneData& scene)
{
    // The wide rendition is only tested for presence; the path below is made from the attachment's
    // id.
    if (!HasUsableFlatBackground(scene) || !GetVariant(*scene.FlatBackground, NuvaroConstants::VariantWide))
        return std::nullopt;
    const FlatAttachmentData& attachment = *scene.FlatBackground;
    const bool isVideo = IsVideo(attachment);
    // A picture gets no thumbnail path, even if it has such a rendition.
    const bool hasThumbnail = isVideo && GetVariant(attachment, NuvaroConstants::VariantThumbnail);
    return FlatBackground{
        .IsVideo = isVideo,
        .RelativePath = InMediaFolder(MediaNaming::FlatMediaFileName(attachment.Id, isVideo)),
        .ThumbnailRelativePath = hasThumbnail ? InMediaFolder(MediaNaming::FlatThumbnailFileName(attachment.Id)) : "",
        .Subtitles = ConvertSubtitles(attachment.Subtitles, attachment.Id, MediaNaming::FlatSubtitleFileName),
    };
}

/// A transition waits for the video's end, which a loop would never reach.
bool Loops(const SceneData& scene)
{
    // A sphere scene passes whatever its background holds, while a flat one needs a video there,
    // as a picture has nothing to repeat.
    const bool canLoop =
        GetProjection(scene) == SceneProjection::Sphere || (scene.FlatBackground && IsVideo(*scene.FlatBackground));
    return canLoop && scene.VideoLoopEnabled.value_or(false) && !HasAutomaticTransition(scene);
}

PlaybackScene ConvertScene(const SceneData& scene, MediaSize mediaSize)
{
    // Comes before everything else because the id is dereferenced without a check, here and later
    // in `Convert`.
    if (!scene.Id)
        throw std::invalid_argument("The scenario has a scene without an id");
    // An authored loop time survives only if the scene really loops, so the player can take an
    // empty value as "play once".
    PlaybackScene converted{
        .Id = *scene.Id,
        .Number = scene.Number.value_or(0),
        .Name = scene.Name,
        .Description = scene.Description,
        .Projection = GetProjection(scene),
        .VideoLoopTime = Loops(scene) ? scene.VideoLoop : std::nullopt,
        .ElementsFadeIn = scene.ElementsFadeIn.value_or(0),
        .HotspotHintEnabled = scene.HotspotHintEnabled.value_or(false),
        .HotspotHintAfter = scene.HotspotHintAfter.value_or(0),
        .CanvasX = scene.CanvasX,
        .CanvasY = scene.CanvasY,
        .Groups = BuildGroups(scene),
    };
    // A flat scene never gets `Media` or a north offset, and a sphere scene never gets a
    // `FlatBackground`, even if the author supplied both.
    if (converted.Projection == SceneProjection::Flat) {
        converted.FlatBackground = ConvertFlatBackground(scene);
    } else {
        converted.Media = ConvertMedia(scene.Video, mediaSize);
        if (scene.NorthOffsetEnabled.value_or(false))
            converted.NorthOffset = scene.NorthOffset;
    }
    return converted;
}

// Gives either no slide or a single one that holds all the pages.
std::vector<PlaybackSlide> ConvertPdf(const std::optional<PdfData>& pdf)
{
    if (!pdf || pdf->Images.empty())
        return {};
    PdfPagesData pages{.PdfId = pdf->Id};
    for (const PdfImageData& image : pdf->Images)
        pages.Pages.push_back({image.PageNumber, image.Width, image.Height});
    // Pages may be authored in any order. The stable sort keeps pages with the same number in
    // their authored order.
    std::ranges::stable_sort(pages.Pages, {}, &PdfPageInfo::PageNumber);
    return {{.Type = SlideType::Pdf, .Title = pdf->Name, .PdfPages = std::move(pages)}};
}

} // namespace

PlaybackScenario Convert(const ScenarioData& scenario, MediaSize mediaSize, std::string clientPrimaryColor)
{
    PlaybackScenario converted{
        .Id = scenario.Id,
        .DraftId = scenario.DraftId,
        .Name = scenario.Name,
        .StartSceneId = scenario.StartSceneId,
        .ScoringSystem = scenario.ScoringSystem,
        .PdfSlides = ConvertPdf(scenario.Pdf),
        .HideNadir = scenario.HideNadir.value_or(false),
        .Testing = scenario.Testing.value_or(false),
        .Theme = {std::move(clientPrimaryColor)},
    };
    for (const SceneData& authored : scenario.Scenes) {
        // Must run before the id is used below, since it throws when there is none.
        PlaybackScene scene = ConvertScene(authored, mediaSize);
        // A repeated id replaces the earlier scene but keeps its place in the order: ids A, B, A
        // give the order A, B, with the content of the last A.
        if (converted.Scenes.insert_or_assign(*authored.Id, std::move(scene)).second)
            converted.SceneOrder.push_back(*authored.Id);
    }
    return converted;
}

// The shape alone does not decide: an element of another kind with an image shape gives false.
bool AttachmentIsHotspotPicture(const ElementData& element)
{
    return element.Kind == ElementKind::Hotspot && element.HotspotShape == HotspotShape::Image;
}

} // namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter
