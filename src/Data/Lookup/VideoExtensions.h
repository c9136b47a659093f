#pragma once

#include <string>

#include "Data/Content/MediaData.h"

namespace ViviruZI::inline Data::inline VideoExtensions {

/// The names are one step apart: the size `High` is the quality `Medium`.
EventQuality ToEventQuality(MediaSize mediaSize);

/// The first encoding that serves that size, or null.
const VideoQualityData* GetQualityForMediaSize(const VideoData& video, MediaSize mediaSize);
/// That encoding, or else the one nearest to it, the lower of two equally near; null without any. The download and
/// the player both take this one, so that the player finds the file that was downloaded.
const VideoQualityData* GetNearestQualityForMediaSize(const VideoData& video, MediaSize mediaSize);

} // namespace ViviruZI::inline Data::inline VideoExtensions
