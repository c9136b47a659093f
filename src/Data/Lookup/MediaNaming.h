#pragma once

#include <string>
#include <string_view>

#include "Data/Content/MediaData.h"

/// The names of the files in a scenario's media folder, on which the download, the converter and the player must
/// agree. Ids and languages come from the server: one that could lead out of the folder throws
/// `std::invalid_argument`.
namespace ViviruZI::inline Data::MediaNaming {

/// "high" for both upper sizes, which therefore share their file names, and "normal" otherwise.
std::string QualitySuffix(MediaSize mediaSize);

std::string SceneMediaFileName(std::string_view videoId, MediaKind kind, MediaSize mediaSize);
std::string SceneSubtitleFileName(std::string_view videoId, std::string_view language);

std::string FlatMediaFileName(std::string_view attachmentId, bool isVideo);
std::string FlatAudioFileName(std::string_view attachmentId);
/// The audio, video or image name, by the attachment's kind.
std::string FlatMediaFileName(const FlatAttachmentData& attachment);
std::string FlatThumbnailFileName(std::string_view attachmentId);
std::string FlatSubtitleFileName(std::string_view attachmentId, std::string_view language);

std::string PdfImageFileName(int pageNumber);

} // namespace ViviruZI::inline Data::MediaNaming
