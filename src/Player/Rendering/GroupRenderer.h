#pragma once

#include "Data/Playback/PlaybackScene.h"
#include "Player/Rendering/IElementRenderer.h"
#include "Player/Rendering/PivotRules.h"
#include "Player/Rendering/RenderContext.h"

#include <optional>

namespace ViviruZI::Player {

/// The elements of one group, arranged inside a panel with their pivot point on the panel's centre.
class GroupRenderer {
public:
    /// It starts hidden.
    GroupRenderer(std::shared_ptr<const PlaybackGroup> group, const PivotConfigAsset& pivots,
                  const RenderContext& context, const Toolkit::Ref<>& container);
    ~GroupRenderer();

    const PlaybackGroup& Group() const { return *_group; }
    const std::shared_ptr<const PlaybackGroup>& SharedGroup() const { return _group; }
    Toolkit::Ref<> Root() const { return _root; }
    std::size_t PivotElementIndex() const { return _pivotElementIndex; }
    /// One for each element that the layout shows, in their order.
    const std::vector<Toolkit::Ref<>>& ElementVisuals() const { return _elementVisuals; }
    /// Null for an element that has nothing to show.
    IElementRenderer* ElementRenderer(std::size_t index) const;

    /// The size that the group took with its texts wrapped, when it was built.
    Engine::Vec2 ContentSize() const { return _contentSize; }

    void SetOpacity(float alpha);
    /// A dimmed group is out of sight, and comes back only faintly until it is undimmed.
    void SetDimmed(bool dimmed);

private:
    void BuildStack(const RenderContext& context);
    void BuildMultipleChoice(const RenderContext& context);
    Toolkit::Ref<> CreateElement(const PlaybackElement& element, const Toolkit::Ref<>& parent,
                                 const RenderContext& context, bool hasGazeArrow = false);
    void CentreOnPivot();

    const std::shared_ptr<const PlaybackGroup> _group;
    std::size_t _pivotElementIndex;
    /// How the pivot element lies on the spot; nothing when the rules leave it centred.
    std::optional<PivotConfigAsset::PivotEntry> _pivotEntry;
    Toolkit::Owned<> _root;
    std::vector<Toolkit::Ref<>> _elementVisuals;
    std::vector<std::unique_ptr<IElementRenderer>> _elementRenderers;
    Engine::Vec2 _contentSize{0};
    float _lastAlpha = 0;
    bool _isDimmed = false;
};

} // namespace ViviruZI::Player
