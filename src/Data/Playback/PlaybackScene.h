#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Data/Playback/PlaybackElement.h"
#include "Data/Playback/PlaybackSlide.h"

namespace ViviruZI::inline Data {

struct SceneSubtitle {
    std::string Language;
    std::string RelativePath;

    bool operator==(const SceneSubtitle&) const = default;
};

/// The video or picture of a sphere scene.
struct SceneMedia {
    SceneMediaType Type = SceneMediaType::Video360;
    bool Stereoscopic = false;
    int Duration = 0;
    /// Like every path of the model, "Media/" and a file name.
    std::string RelativePath;
    std::vector<SceneSubtitle> Subtitles;
};

/// The video or picture of a flat scene.
struct FlatBackground {
    bool IsVideo = false;
    std::string RelativePath;
    /// Empty for a picture, and for a video without a thumbnail.
    std::string ThumbnailRelativePath;
    std::vector<SceneSubtitle> Subtitles;
};

/// Elements that are shown together.
struct PlaybackGroup {
    std::string GroupId;
    LayoutType Layout = LayoutType::Single;
    bool ShowInLookDirection = false;
    /// In seconds of scene time.
    float FadeInTime = 0;
    /// At least one, in display order.
    std::vector<PlaybackElement> Elements;
    std::vector<PlaybackSlide> Slides;
    /// The media panel opens by itself.
    bool OpenOnFadeIn = false;
};

struct PlaybackScene {
    std::string Id;
    int Number = 0;
    std::string Name;
    std::string Description;
    SceneProjection Projection = SceneProjection::Sphere;
    /// Only of a sphere scene, and even that may lack it.
    std::optional<SceneMedia> Media;
    /// Only of a flat scene, and even that may lack it.
    std::optional<Data::FlatBackground> FlatBackground;
    /// Yaw in degrees.
    std::optional<float> NorthOffset;
    /// Where the video jumps back to at its end. Without it the video plays once.
    std::optional<float> VideoLoopTime;
    float ElementsFadeIn = 0;
    bool HotspotHintEnabled = false;
    int HotspotHintAfter = 0;
    std::optional<float> CanvasX;
    std::optional<float> CanvasY;
    std::vector<PlaybackGroup> Groups;
};

} // namespace ViviruZI::inline Data
