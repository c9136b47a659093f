#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Data/Content/MediaData.h"

namespace ViviruZI::inline Data {

/// A corner of a polygon hotspot: yaw and pitch in degrees.
struct HotspotPointData {
    float X = 0;
    float Y = 0;

    static JsonMembers<HotspotPointData> JsonTable();
    bool operator==(const HotspotPointData&) const = default;
};

/// An element as authored. `ScenarioConverter` decides how each member takes effect.
struct ElementData {
    std::optional<std::string> Id;
    std::optional<int> Number;
    std::string Letter;
    ElementKind Kind = ElementKind::Question;
    /// Yaw in degrees.
    std::optional<float> AnchorX;
    /// Pitch in degrees.
    std::optional<float> AnchorY;
    std::optional<Data::GroupKind> GroupKind;
    /// Elements with the same value are shown together.
    std::string GroupUuid;
    std::optional<int> Points;
    std::string LinkToId;
    std::optional<bool> LinkToEnding;
    std::vector<std::string> RandomizedLinkToIds;
    std::string Label;
    ElementSize LabelSize = ElementSize::Normal;
    Font LabelFont = Font::Fallback;
    std::optional<bool> ShowLabel;
    std::string LabelIconCode;
    std::optional<bool> ShowInLookDirection;
    Data::HotspotSize HotspotSize = Data::HotspotSize::Small;
    std::optional<Data::HotspotShape> HotspotShape;
    /// Width, height and rotation are in degrees.
    std::optional<float> HotspotWidth;
    std::optional<float> HotspotHeight;
    std::optional<float> HotspotRotation;
    std::optional<bool> HotspotHidden;
    /// In seconds.
    std::optional<int> HotspotRevealAfter;
    std::optional<std::vector<HotspotPointData>> HotspotPoints;
    std::optional<int> TimerMinutes;
    std::optional<int> TimerSeconds;
    /// The body of a text slide.
    std::string Description;
    std::optional<FlatAttachmentData> FlatAttachment;
    std::optional<bool> OpenOnFadeIn;
    /// In seconds of scene time.
    std::optional<float> FadeIn;
    /// In percent.
    std::optional<int> Volume;
    std::optional<Data::AudioInteraction> AudioInteraction;
    std::optional<bool> AudioLoop;

    static JsonMembers<ElementData> JsonTable();
    bool operator==(const ElementData&) const = default;
};

} // namespace ViviruZI::inline Data
