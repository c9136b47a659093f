#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Data/Content/ElementData.h"

namespace ViviruZI::inline Data {

/// A scene as authored.
struct SceneData {
    std::optional<std::string> Id;
    std::optional<int> Number;
    std::string Name;
    std::string Description;
    /// "FLAT" in any letter case for a flat scene, anything else for a sphere.
    std::string Projection;
    std::optional<FlatAttachmentData> FlatBackground;
    /// The yaw in degrees that the view faces at the start.
    std::optional<int> NorthOffset;
    std::optional<bool> NorthOffsetEnabled;
    /// The time in seconds to which the video jumps back at its end.
    std::optional<float> VideoLoop;
    std::optional<bool> VideoLoopEnabled;
    std::string VideoSettingsId;
    std::optional<VideoData> Video;
    /// In seconds, for groups that give no time of their own.
    std::optional<float> ElementsFadeIn;
    /// Hides the labels of hotspots and directions.
    std::optional<bool> HideHotspots;
    std::optional<bool> HotspotHintEnabled;
    std::optional<int> HotspotHintAfter;
    /// The scene's place on the authoring canvas.
    std::optional<float> CanvasX;
    std::optional<float> CanvasY;
    std::vector<ElementData> Elements;

    static JsonMembers<SceneData> JsonTable();
    bool operator==(const SceneData&) const = default;
};

} // namespace ViviruZI::inline Data
