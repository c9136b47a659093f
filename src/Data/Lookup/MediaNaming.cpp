/*
 * Composes media file names from a fixed prefix, an id and, where needed, a size or language. Each
 * id and language passes through `RequireSafeFileName` before it enters a name, and a new function
 * here must do the same. Changing a pattern separates the player from files already downloaded
 * under the old name.
 */
#include "Data/Lookup/MediaNaming.h"

#include <fmt/format.h>

#include "Core/Files/SafeName.h"
#include "Data/Lookup/FlatAttachmentExtensions.h"

namespace ViviruZI::inline Data::MediaNaming {

std::string QualitySuffix(MediaSize mediaSize)
{
    return mediaSize == MediaSize::High || mediaSize == MediaSize::VeryHigh ? "high" : "normal";
}

std::string SceneMediaFileName(std::string_view videoId, MediaKind kind, MediaSize mediaSize)
{
    // Any kind other than these two is named as a video. Id 7 at size `High` gives
    // "video7-high.mp4" or "image7-high.jpg".
    const bool isImage = kind == MediaKind::Image360 || kind == MediaKind::Image180;
    return fmt::format("{}{}-{}.{}", isImage ? "image" : "video", RequireSafeFileName(videoId),
                       QualitySuffix(mediaSize), isImage ? "jpg" : "mp4");
}

std::string SceneSubtitleFileName(std::string_view videoId, std::string_view language)
{
    return fmt::format("subtitle-video{}-{}.srt", RequireSafeFileName(videoId), RequireSafeFileName(language));
}

std::string FlatMediaFileName(std::string_view attachmentId, bool isVideo)
{
    const std::string id = RequireSafeFileName(attachmentId);
    return isVideo ? fmt::format("flat-video{}.mp4", id) : fmt::format("flat-image{}.jpg", id);
}

std::string FlatAudioFileName(std::string_view attachmentId)
{
    return fmt::format("flat-audio{}.mp3", RequireSafeFileName(attachmentId));
}

std::string FlatMediaFileName(const FlatAttachmentData& attachment)
{
    // Audio is settled first because the overload with a flag can only tell video from image.
    return IsAudio(attachment) ? FlatAudioFileName(attachment.Id)
                               : FlatMediaFileName(attachment.Id, IsVideo(attachment));
}

std::string FlatThumbnailFileName(std::string_view attachmentId)
{
    return fmt::format("flat-video{}-thumbnail.jpg", RequireSafeFileName(attachmentId));
}

std::string FlatSubtitleFileName(std::string_view attachmentId, std::string_view language)
{
    // The "flat-" part keeps these apart from scene subtitles, whose video may have the same id.
    return fmt::format("subtitle-flat-video{}-{}.srt", RequireSafeFileName(attachmentId),
                       RequireSafeFileName(language));
}

std::string PdfImageFileName(int pageNumber)
{
    // The name holds the page number but no PDF id, so one folder has room for the pages of one
    // PDF.
    return fmt::format("pdf-image-{}.jpg", pageNumber);
}

} // namespace ViviruZI::inline Data::MediaNaming
