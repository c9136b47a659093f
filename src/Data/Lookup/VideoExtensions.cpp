/*
 * Maps a media size to an encoding quality and picks the matching encoding from a video, either
 * exactly or by the smallest distance. The returned pointers refer to the video's own list and
 * last only as long as it is unchanged.
 */
#include "Data/Lookup/VideoExtensions.h"

#include <algorithm>
#include <cstdlib>

#include "Data/Lookup/FlatAttachmentExtensions.h"

namespace ViviruZI::inline Data::inline VideoExtensions {

EventQuality ToEventQuality(MediaSize mediaSize)
{
    switch (mediaSize) {
    case MediaSize::High: return EventQuality::Medium;
    case MediaSize::VeryHigh: return EventQuality::High;
    // Every other size, also an undefined value, gets the lowest of the three.
    default: return EventQuality::Low;
    }
}

const VideoQualityData* GetQualityForMediaSize(const VideoData& video, MediaSize mediaSize)
{
    const auto quality = std::ranges::find(video.Qualities, ToEventQuality(mediaSize), &VideoQualityData::Quality);
    return quality == video.Qualities.end() ? nullptr : &*quality;
}

const VideoQualityData* GetNearestQualityForMediaSize(const VideoData& video, MediaSize mediaSize)
{
    const int wanted = static_cast<int>(ToEventQuality(mediaSize));
    const auto distance = [wanted](const VideoQualityData& quality) {
        // Widened before subtracting, so that a quality number far outside the enum cannot
        // overflow an `int`.
        return std::abs(static_cast<long long>(quality.Quality) - wanted);
    };
    const VideoQualityData* nearest = nullptr;
    for (const auto& quality : video.Qualities) {
        // On a tie the lower quality wins whatever the list order, and among duplicates the first
        // stays.
        if (!nearest || distance(quality) < distance(*nearest) ||
            (distance(quality) == distance(*nearest) && quality.Quality < nearest->Quality))
            nearest = &quality;
    }
    return nearest;
}

} // namespace ViviruZI::inline Data::inline VideoExtensions
