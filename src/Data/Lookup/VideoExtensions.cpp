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

std::string GetUrlForMediaSize(const VideoData& video, MediaSize mediaSize)
{
    const VideoQualityData* quality = GetQualityForMediaSize(video, mediaSize);
    return quality ? GetBestUrl(*quality) : std::string();
}

std::string GetChecksumForMediaSize(const VideoData& video, MediaSize mediaSize)
{
    const VideoQualityData* quality = GetQualityForMediaSize(video, mediaSize);
    return quality ? quality->Checksum : std::string();
}

bool GetStereoscopicForMediaSize(const VideoData& video, MediaSize mediaSize)
{
    const VideoQualityData* quality = GetQualityForMediaSize(video, mediaSize);
    return quality && quality->Stereoscopic.value_or(false);
}

MediaKind GetMediaKind(const VideoData& video)
{
    return video.Qualities.empty() ? MediaKind::Video360 : video.Qualities.front().Kind;
}

bool IsImage(const VideoData& video)
{
    const MediaKind kind = GetMediaKind(video);
    return kind == MediaKind::Image360 || kind == MediaKind::Image180;
}

bool IsVideo(const VideoData& video)
{
    const MediaKind kind = GetMediaKind(video);
    return kind == MediaKind::Video360 || kind == MediaKind::Video180;
}

bool Is360(const VideoData& video)
{
    const MediaKind kind = GetMediaKind(video);
    return kind == MediaKind::Video360 || kind == MediaKind::Image360;
}

} // namespace ViviruZI::inline Data::inline VideoExtensions
