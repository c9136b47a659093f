#pragma once

#include <string>

#include "Data/Content/MediaData.h"

namespace ViviruZI::inline Data::inline VideoExtensions {

/// The names are one step apart: the size `High` is the quality `Medium`.
EventQuality ToEventQuality(MediaSize mediaSize);

/// The first encoding that serves that size, or null.
const VideoQualityData* GetQualityForMediaSize(const VideoData& video, MediaSize mediaSize);

/// Empty or false when no encoding serves that size.
std::string GetUrlForMediaSize(const VideoData& video, MediaSize mediaSize);
std::string GetChecksumForMediaSize(const VideoData& video, MediaSize mediaSize);
bool GetStereoscopicForMediaSize(const VideoData& video, MediaSize mediaSize);

/// The kind of the first encoding; `Video360` without any.
MediaKind GetMediaKind(const VideoData& video);
bool IsImage(const VideoData& video);
bool IsVideo(const VideoData& video);
bool Is360(const VideoData& video);

} // namespace ViviruZI::inline Data::inline VideoExtensions
