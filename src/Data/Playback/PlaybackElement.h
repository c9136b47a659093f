#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Data/Playback/HotspotData.h"
#include "Data/Playback/PlaybackEnums.h"

namespace ViviruZI::inline Data {

/// Yaw and pitch in degrees.
struct SphericalPosition {
    float X = 0;
    float Y = 0;

    bool operator==(const SphericalPosition&) const = default;
};

struct ElementAction {
    ElementActionType Type = ElementActionType::None;
    std::string TargetSceneId;
    std::vector<std::string> RandomSceneIds;

    bool operator==(const ElementAction&) const = default;
};

struct LabelData {
    std::string Text;
    ElementSize Size = ElementSize::Normal;
    bool Show = false;
    std::string Letter;

    bool operator==(const LabelData&) const = default;
};

struct TimerData {
    int DurationSeconds = 0;

    bool operator==(const TimerData&) const = default;
};

struct IconData {
    std::string Code;

    bool operator==(const IconData&) const = default;
};

/// The picture, video or sound of a tooltip or an audio element.
struct FlatMediaData {
    std::string AttachmentId;
    FlatMediaType Type = FlatMediaType::Image;
    /// In pixels, 0 when unknown.
    int Width = 0;
    int Height = 0;
    int Volume = 0;
    std::vector<float> Waveform;

    bool operator==(const FlatMediaData&) const = default;
};

struct AudioData {
    AudioInteraction Interaction = AudioInteraction::Autoplay;
    bool Loop = false;

    bool operator==(const AudioData&) const = default;
};

/// An element ready to be shown. Its type decides which of the optional parts it has.
struct PlaybackElement {
    std::string Id;
    PlayerElementType Type = PlayerElementType::Tooltip;
    ElementAction Action;
    int Points = 0;
    std::optional<float> FadeIn;
    SphericalPosition Position;
    /// Every type but `Audio` has one.
    std::optional<LabelData> Label;
    std::optional<HotspotData> Hotspot;
    std::optional<TimerData> Timer;
    std::optional<IconData> Icon;
    std::optional<FlatMediaData> FlatMedia;
    std::optional<AudioData> Audio;
};

} // namespace ViviruZI::inline Data
