/*
 * Works out the nominal pixel size of each kind of element, before any text is laid out. Most
 * kinds have fixed sizes, while tooltips depend on their media's aspect and hotspots on authored
 * geometry, which PixelScale converts for the sphere or the flat screen.
 */
#include "Player/Rendering/ElementSizes.h"

#include "Engine/Math/Scalars.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"

namespace ViviruZI::Player {
namespace {

using Engine::Vec2;

constexpr float LineHeight = 36;
constexpr float IconSize = 86;
/// The sphere's focal length times the flat screen's half width at a distance of one.
constexpr float FlatHalfWidthPixels = 729.52313f;

Vec2 GetTooltipPlaceholderSize(const PlaybackElement& element)
{
    const float width = IsWide(element) ? 324 : 162;
    const auto& media = element.FlatMedia;
    // A wide tooltip with 1920 by 1080 media is 324 / 1.778 + 36, about 218 pixels high.
    return {width, LineHeight + (media ? width / AspectOf(media->Width, media->Height) : 0)};
}

Vec2 WholePixels(float width, float height)
{
    // Authored angles near 180 degrees would otherwise give a panel of any size.
    constexpr float Largest = 16384;
    // The lower bound keeps tiny shapes at one pixel or more.
    return glm::clamp(Vec2(std::nearbyint(width), std::nearbyint(height)), 1.0f, Largest);
}

Vec2 HotspotSizeFor(const std::optional<HotspotData>& hotspot, const PixelScale& scale)
{
    if (!hotspot)
        return Vec2(77);
    // The most exact description wins: a polygon that fits one plane, then angles if both are
    // above zero, then the preset size.
    if (const auto& polygon = hotspot->Polygon; polygon && polygon->FitsOnePlane())
        return WholePixels(polygon->WidthUnits * scale.FocalLength(), polygon->HeightUnits * scale.FocalLength());
    if (hotspot->WidthDegrees > 0 && hotspot->HeightDegrees > 0)
        return WholePixels(scale.PixelsForDegrees(hotspot->WidthDegrees),
                           scale.PixelsForDegrees(hotspot->HeightDegrees));
    return Vec2(hotspot->Size == HotspotSize::Small ? 41 : hotspot->Size == HotspotSize::Large ? 113 : 77);
}

} // namespace

float PixelScale::FocalLength() const
{
    return _projection == SceneProjection::Flat ? FlatHalfWidthPixels / FlatSceneGeometry::HorizontalHalfTangent
                                                : SphereFocalLength;
}

float PixelScale::PixelsForDegrees(float degrees) const
{
    // The sphere measures along its arc, the flat screen across a plane. For 60 degrees the sphere
    // gives about 657 pixels, the flat screen 2 * tan(30°), or 1.155 focal lengths.
    return _projection == SceneProjection::Flat ? 2 * std::tan(degrees / 2 * Engine::DegreesToRadians) * FocalLength()
                                                : SpherePixelsPerDegree * degrees;
}

Vec2 GetPlaceholderSize(const PlaybackElement& element, const PixelScale& scale)
{
    switch (element.Type) {
    case PlayerElementType::Tooltip: return GetTooltipPlaceholderSize(element);
    case PlayerElementType::Button: return {IsWide(element) ? 468 : 234, LineHeight};
    case PlayerElementType::Hotspot: return HotspotSizeFor(element.Hotspot, scale);
    case PlayerElementType::Direction: return {82, 70};
    case PlayerElementType::Timer: return Vec2(80);
    case PlayerElementType::Transition: return Vec2(40);
    case PlayerElementType::IconButton: return Vec2(IconSize);
    case PlayerElementType::Audio:
        // Audio without an icon takes no space.
        return Vec2(element.Audio && element.Audio->Interaction == AudioInteraction::Icon ? IconSize : 0);
    }
    return {100, 40};
}

Vec2 PanelSizeFor(Vec2 contentSize)
{
    constexpr float Margin = 40;
    // Content of 80 by 80 gets a panel of 200 by 200.
    return 2.0f * contentSize + Margin;
}

bool IsWide(const PlaybackElement& element)
{
    return element.Label && element.Label->Size == ElementSize::Wide;
}

float AspectOf(int width, int height)
{
    return width >= 1 && height >= 1 ? static_cast<float>(width) / static_cast<float>(height) : 16 / 9.0f;
}

} // namespace ViviruZI::Player
