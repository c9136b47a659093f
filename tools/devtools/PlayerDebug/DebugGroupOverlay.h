#pragma once

#include "Core/Subscription.h"
#include "Player/Rendering/GroupRenderer.h"

namespace ViviruZI::DevTools {

/// Marks a group's bounds, its pivot point and its panel's centre. The last two coincide when all is well.
class DebugGroupOverlay {
public:
    /// The renderer and the pivot rules must outlive it.
    DebugGroupOverlay(const Player::GroupRenderer& renderer, const Toolkit::Ref<>& panelRoot,
                      const Player::PivotConfigAsset& pivots);
    DebugGroupOverlay(const DebugGroupOverlay&) = delete;

    void ShowBoundingBox(bool shown);
    void ShowPivot(bool shown);
    void ShowAnchorDot(bool shown);
    void ShowInfo(bool shown);

    void UpdatePositions();

private:
    Toolkit::Ref<> AddPart(std::string_view className);
    Engine::Vec2 PivotPoint() const;

    const Player::GroupRenderer& _renderer;
    const Player::PivotConfigAsset& _pivots;
    Toolkit::Owned<> _container;
    Toolkit::Ref<> _boundingBox;
    Toolkit::Ref<> _pivotCrosshairH;
    Toolkit::Ref<> _pivotCrosshairV;
    Toolkit::Ref<> _anchorDot;
    Toolkit::Ref<> _infoLabel;
    Subscription _geometry;
};

} // namespace ViviruZI::DevTools
