/*
 * Picks the element that anchors a group and computes the shift that brings its pivot point to the
 * group's centre. The choice rests on the priorities of the config's entries, while the shift
 * takes one such entry, or null for none. A type without an entry has priority 0, and a null entry
 * leaves the group unshifted.
 */
#include "Player/Rendering/PivotRules.h"

#include <algorithm>

namespace ViviruZI::Player {

using Engine::Vec2;

Vec2 PivotConfigAsset::PivotEntry::PointIn(Vec2 size) const
{
    // The anchors count 0, 1, 2, so half of them is a fraction of the size: Center and Bottom on
    // 100 by 40 give (50, 40).
    return Vec2(static_cast<int>(Horizontal), static_cast<int>(Vertical)) / 2.0f * size + Offset;
}

const PivotConfigAsset& PivotConfigAsset::Standard()
{
    using enum PlayerElementType;
    static const PivotConfigAsset standard{{
        {.ElementType = Hotspot, .Priority = 5},
        {.ElementType = Direction, .Priority = 4},
        {.ElementType = IconButton, .Priority = 3},
        {.ElementType = Audio, .Priority = 3},
        {.ElementType = Tooltip, .Vertical = VerticalAnchor::Bottom, .Priority = 2},
        {.ElementType = Button, .Priority = 1},
    }};
    return standard;
}

const PivotConfigAsset::PivotEntry* PivotConfigAsset::GetEntry(PlayerElementType type) const
{
    const auto entry = std::ranges::find(Entries, type, &PivotEntry::ElementType);
    return entry == Entries.end() ? nullptr : &*entry;
}

std::size_t PivotCalculator::FindPivotElementIndex(std::span<const PlaybackElement> elements,
                                                   const PivotConfigAsset& config)
{
    const auto priority = [&](const PlaybackElement& element) {
        const auto* entry = config.GetEntry(element.Type);
        return entry ? entry->Priority : 0;
    };
    // On an empty span this returns 0, which is then no valid index.
    return static_cast<std::size_t>(std::ranges::max_element(elements, {}, priority) - elements.begin());
}

Vec2 PivotCalculator::ComputeTranslateOffset(Vec2 groupSize, const Engine::Rect& pivotBox,
                                             const PivotConfigAsset::PivotEntry* entry)
{
    if (!entry)
        return Vec2(0);
    return groupSize / 2.0f - (pivotBox.Position() + entry->PointIn(pivotBox.Size()));
}

} // namespace ViviruZI::Player
