#include "Data/Lookup/VideoExtensions.h"

#include <algorithm>

#include "Data/Lookup/FlatAttachmentExtensions.h"

namespace ViviruZI::inline Data::inline VideoExtensions {

EventQuality ToEventQuality(MediaSize mediaSize)
{
    switch (mediaSize) {
    case MediaSize::High: return EventQuality::Medium;
    case MediaSize::VeryHigh: return EventQuality::High;
    default: return EventQuality::Low;
    }
}

const VideoQualityData* GetQualityForMediaSize(const VideoData& video, MediaSize mediaSize)
{
    const auto quality = std::ranges::find(video.Qualities, ToEventQuality(mediaSize), &VideoQualityData::Quality);
    return quality == video.Qualities.end() ? nullptr : &*quality;
}

} // namespace ViviruZI::inline Data::inline VideoExtensions
