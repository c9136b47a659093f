/*
 * Turns a scenario description into a flat list of files to fetch, and judges whether a listed
 * file is already on the disk. BuildDownloadFileList runs a one-use builder whose helpers pick a
 * variant or quality, take its address and append an entry through Add, which drops entries
 * without an address. Sizes travel in bytes with 0 for unknown, and IsStored answers that 0 by
 * accepting whatever size it finds. WholeBytes brings fractional listed sizes into that scheme.
 */
#include "Platform/Downloads/DownloadFileList.h"

#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Data/Lookup/FlatAttachmentExtensions.h"
#include "Data/Lookup/MediaNaming.h"
#include "Data/Lookup/NuvaroConstants.h"
#include "Data/Lookup/SceneExtensions.h"
#include "Data/Lookup/VideoExtensions.h"
#include "Platform/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Platform {
namespace {

using namespace NuvaroConstants;

class FileListBuilder {
public:
    FileListBuilder(MediaSize mediaSize, bool preferDirectUrlForSubtitles)
        : _mediaSize(mediaSize), _preferDirectUrlForSubtitles(preferDirectUrlForSubtitles)
    {
    }

    // Callable only on an expiring builder, because the collected list is moved out at the end.
    // The scenes are walked once per kind of file, so the list is grouped: scene videos first,
    // then flat backgrounds, scene subtitles, attachments and pages.
    std::vector<ScenarioFile> Build(const ScenarioData& scenario) &&
    {
        for (const auto& scene : scenario.Scenes) {
            if (scene.Video)
                AddSceneMedia(*scene.Video);
        }
        for (const auto& scene : scenario.Scenes) {
            if (HasUsableFlatBackground(scene))
                AddFlatBackground(*scene.FlatBackground);
        }
        for (const auto& scene : scenario.Scenes) {
            if (scene.Video)
                AddSubtitles(scene.Video->Id, scene.Video->Subtitles, MediaNaming::SceneSubtitleFileName);
        }
        for (const auto& scene : scenario.Scenes) {
            for (const auto& element : scene.Elements)
                AddAttachment(element);
        }
        if (scenario.Pdf)
            AddPages(*scenario.Pdf);
        return std::move(_files);
    }

private:
    // The result tells whether an entry was made, which AddAttachment uses to decide on its
    // fallback address.
    bool Add(ScenarioFile file)
    {
        if (file.Url.empty())
            return false;
        _files.push_back(std::move(file));
        return true;
    }

    bool AddVariant(const FlatAttachmentVariantData* variant, std::string fileName)
    {
        // A missing variant short-circuits to false before it is dereferenced. An absent size
        // becomes 0, which means unknown to IsStored.
        return variant && Add({GetBestUrl(*variant), std::move(fileName), variant->Size.value_or(0)});
    }

    void AddSceneMedia(const VideoData& video)
    {
        if (const auto* quality = GetNearestQualityForMediaSize(video, _mediaSize)) {
            if (quality->Quality != ToEventQuality(_mediaSize))
                Log::Info(Logs::Plain, "The video {} has no {} quality, so it comes in {}", video.Id,
                          EnumName(ToEventQuality(_mediaSize)), EnumName(quality->Quality));
            // The name is built from the requested media size, not from the quality that was
            // found. Above Normal the edition therefore records the quality, so that a substitute
            // can be told from the real one under the same name.
            Add({GetBestUrl(*quality), MediaNaming::SceneMediaFileName(video.Id, quality->Kind, _mediaSize),
                 WholeBytes(quality->ByteSize), _mediaSize == MediaSize::Normal ? "" : EnumName(quality->Quality)});
        }
    }

    void AddFlatBackground(const FlatAttachmentData& background)
    {
        AddVariant(GetVariant(background, VariantWide),
                   MediaNaming::FlatMediaFileName(background.Id, IsVideo(background)));
        AddThumbnail(background);
        AddSubtitles(background.Id, background.Subtitles, MediaNaming::FlatSubtitleFileName);
    }

    void AddAttachment(const ElementData& element)
    {
        if (!element.FlatAttachment)
            return;

        const auto& attachment = *element.FlatAttachment;
        // Hotspot pictures prefer the normal variant, but keep the wide one chosen here when there
        // is no normal one.
        const auto* variant = GetVariant(attachment, IsAudio(attachment) ? VariantAudio : VariantWide);
        if (!IsAudio(attachment) && ScenarioConverter::AttachmentIsHotspotPicture(element)) {
            if (const auto* normal = GetVariant(attachment, VariantNormal))
                variant = normal;
        }

        const auto fileName = MediaNaming::FlatMediaFileName(attachment);
        // The attachment's own address steps in when the variant is missing or has no address. The
        // variant's size is carried over for audio alone: a picture whose wide variant lists 4000
        // bytes but no address is entered with size 0, so IsStored accepts any size for it.
        if (!AddVariant(variant, fileName))
            Add({GetBestUrl(attachment), fileName, variant && IsAudio(attachment) ? variant->Size.value_or(0) : 0});
        AddThumbnail(attachment);
    }

    void AddThumbnail(const FlatAttachmentData& attachment)
    {
        if (IsVideo(attachment))
            AddVariant(GetVariant(attachment, VariantThumbnail), MediaNaming::FlatThumbnailFileName(attachment.Id));
    }

    void AddSubtitles(const std::string& ownerId, const std::vector<SubtitleData>& subtitles,
                      std::string (&fileName)(std::string_view, std::string_view))
    {
        for (const auto& subtitle : subtitles) {
            // The direct address wins only if it is preferred and present; otherwise GetBestUrl
            // chooses. A subtitle without a language is skipped, since the language is part of the
            // file name.
            const bool isDirect = _preferDirectUrlForSubtitles && !subtitle.Url.empty();
            if (!subtitle.Language.empty())
                Add({.Url = isDirect ? subtitle.Url : GetBestUrl(subtitle),
                     .FileName = fileName(ownerId, subtitle.Language),
                     .MayBeEmpty = true});
        }
    }

    void AddPages(const PdfData& pdf)
    {
        for (const auto& page : pdf.Images) {
            // The file name carries just the page number, so page 1 of two documents would look
            // alike. The document id and the page checksum in the edition keep them apart.
            Add({GetBestUrl(page), MediaNaming::PdfImageFileName(page.PageNumber), WholeBytes(page.ByteSize),
                 pdf.Id + ":" + page.Checksum});
        }
    }

    MediaSize _mediaSize;
    bool _preferDirectUrlForSubtitles;
    std::vector<ScenarioFile> _files;
};

} // namespace

std::vector<ScenarioFile> BuildDownloadFileList(const ScenarioData& scenario, MediaSize mediaSize,
                                                bool preferDirectUrlForSubtitles)
{
    return FileListBuilder(mediaSize, preferDirectUrlForSubtitles).Build(scenario);
}

bool IsStored(const IFileSystem& fileSystem, const std::filesystem::path& folder, const ScenarioFile& file)
{
    // A file without a size reading counts as not stored. With 1000 bytes expected, a file of 400
    // is rejected; with 0 expected, whatever size is there passes, even an empty file.
    const auto size = fileSystem.GetFileSize(folder / file.FileName);
    return size && (file.ExpectedSize <= 0 || *size == file.ExpectedSize);
}

std::int64_t WholeBytes(double listedSize)
{
    // 2.7 becomes 2, while a negative value, and NaN because it fails the comparison, become 0.
    // The cap of 1e18 lies well under the 64-bit limit of about 9.2e18, which keeps the cast
    // defined.
    return listedSize > 0 ? static_cast<std::int64_t>(std::min(listedSize, 1e18)) : 0;
}

} // namespace ViviruZI::Platform
