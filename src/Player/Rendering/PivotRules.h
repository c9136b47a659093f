#pragma once

#include "Data/Playback/PlaybackElement.h"
#include "Engine/Math/Geometry.h"

#include <span>
#include <vector>

namespace ViviruZI::Player {

enum class HorizontalAnchor { Left, Center, Right };
enum class VerticalAnchor { Top, Center, Bottom };

/// Which element of a group lies on the authored spot, and with which of its points.
struct PivotConfigAsset {
    struct PivotEntry {
        PlayerElementType ElementType;
        HorizontalAnchor Horizontal = HorizontalAnchor::Center;
        VerticalAnchor Vertical = VerticalAnchor::Center;
        Engine::Vec2 Offset{0};
        int Priority = 0;

        /// The pivot point of an element of that size, from its top left corner.
        Engine::Vec2 PointIn(Engine::Vec2 size) const;
    };

    /// What marks a spot in the picture wins over the text that goes with it, and a bubble points with its tip.
    static const PivotConfigAsset& Standard();

    const PivotEntry* GetEntry(PlayerElementType type) const;

    std::vector<PivotEntry> Entries;
};

namespace PivotCalculator {

/// The first of the elements with the highest priority.
std::size_t FindPivotElementIndex(std::span<const PlaybackElement> elements, const PivotConfigAsset& config);

/// The shift of a centred group that brings the pivot point to the centre. `pivotBox` is in the group's coordinates.
Engine::Vec2 ComputeTranslateOffset(Engine::Vec2 groupSize, const Engine::Rect& pivotBox,
                                    const PivotConfigAsset::PivotEntry* entry);

} // namespace PivotCalculator

} // namespace ViviruZI::Player
