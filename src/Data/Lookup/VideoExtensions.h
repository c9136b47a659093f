#pragma once

#include <string>

#include "Data/Content/MediaData.h"

namespace ViviruZI::inline Data::inline VideoExtensions {

/// The names are one step apart: the size `High` is the quality `Medium`.
EventQuality ToEventQuality(MediaSize mediaSize);

/// The first encoding that serves that size, or null.
const VideoQualityData* GetQualityForMediaSize(const VideoData& video, MediaSize mediaSize);

} // namespace ViviruZI::inline Data::inline VideoExtensions
