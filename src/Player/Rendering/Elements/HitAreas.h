#pragma once

#include "Data/Playback/HotspotData.h"
#include "Toolkit/Toolkit.h"
#include "Utils/AlphaHitMask.h"
#include "Utils/IPixelHitTestable.h"

namespace ViviruZI::Player {

/// An element that every pointer hits only within its shape.
class HitArea : public Toolkit::Element, public Utils::IPixelHitTestable {
public:
    bool ContainsPoint(Engine::Vec2 local) const final { return Element::ContainsPoint(local) && IsHitAt(local); }
    bool IsHitAt(Engine::Vec2 localPoint) const final;

private:
    /// The point is in fractions of the box, from its top left.
    virtual bool Covers(Engine::Vec2 point) const = 0;
};

/// It paints itself, because rounded corners would make a long box a capsule.
class EllipseHitArea : public HitArea {
public:
    EllipseHitArea(Engine::Color fill, Engine::Color outline, float outlineWidth);

private:
    bool Covers(Engine::Vec2 point) const override;
};

class PolygonHitArea : public HitArea {
public:
    PolygonHitArea(const HotspotPolygon& polygon, Engine::Color fill, Engine::Color outline, float outlineWidth);

private:
    bool Covers(Engine::Vec2 point) const override;

    std::vector<Engine::Vec2> _ring;
};

/// Without a mask, the whole rectangle.
class AlphaMaskedImage : public HitArea {
public:
    void SetMask(std::optional<Utils::AlphaHitMask> mask) { _mask = std::move(mask); }

private:
    bool Covers(Engine::Vec2 point) const override { return !_mask || _mask->IsOpaqueAtNormalized(point.x, point.y); }

    std::optional<Utils::AlphaHitMask> _mask;
};

} // namespace ViviruZI::Player
