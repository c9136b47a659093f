#pragma once

#include "Data/Playback/PlaybackElement.h"
#include "Data/Playback/PlaybackEnums.h"
#include "Engine/Math/Vectors.h"

namespace ViviruZI::Player {

inline constexpr float SpherePixelsPerDegree = 10.953058f;
/// In pixels to a radian. A hotspot covers its authored angle when its panel is this many pixels from the eye.
inline constexpr float SphereFocalLength = 627.56403f;

/// Turns authored angles into a panel's pixels, which goes differently on the sphere and on the flat screen.
class PixelScale {
public:
    explicit PixelScale(SceneProjection projection) : _projection(projection) {}

    float FocalLength() const;
    float PixelsForDegrees(float degrees) const;

private:
    SceneProjection _projection;
};

/// An element's nominal size in pixels. Text may make it taller.
Engine::Vec2 GetPlaceholderSize(const PlaybackElement& element, const PixelScale& scale);

/// Twice the content and a margin, so that the pivot can be any point of it.
Engine::Vec2 PanelSizeFor(Engine::Vec2 contentSize);

bool IsWide(const PlaybackElement& element);
/// Width over height, and 16:9 while either is unknown.
float AspectOf(int width, int height);

} // namespace ViviruZI::Player
