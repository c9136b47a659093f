/*
 * Computes the light that arrives along a ray: finds the nearest shape, shades it from the
 * lightmaps, the sun and its own glow, and mixes in a reflection if it is glossy. The vehicle's
 * tree stays where it was modelled, so rays and points are shifted by the offset instead.
 * Reflection shades what it meets with MattRadiance, not Radiance, so there is no second
 * reflection.
 */
#include "Tracer.h"

#include "Appearance.h"

#include <cmath>

namespace ViviruZI::Rooms {
namespace {

// The shade in VehicleShade ends this far outside the vehicle's box, and VehicleInfluence widens
// its bounds by the same amount, so that they hold the whole shadow.
constexpr float ShadowMargin = 0.55F;

} // namespace

Tracer::Tracer(const World& world, const Lightmaps& lightmaps, float pixelAngle, std::optional<Vec3> vehicleOffset)
    : _world(world), _lightmaps(lightmaps), _pixelAngle(pixelAngle), _vehicleOffset(vehicleOffset)
{
}

Vec3 Tracer::Radiance(const Ray& ray) const
{
    const Hit hit = Nearest(ray, Far);
    if (!hit.Target)
        return SkyPicture(ray.Direction);

    Surface surface = SurfaceOf(hit, ray);
    const Light light = _lightmaps.At(*hit.Target, surface);
    const float facing = std::abs(glm::dot(surface.Normal, ray.Direction));
    // The root softens the stretch of a pixel at a slant, and the least value of 0.02 holds it to
    // about sevenfold.
    const float footprint = hit.Distance * _pixelAngle / std::sqrt(std::max(facing, 0.02F));
    const Vec3 matt = MattRadiance(*hit.Target, surface, light, footprint);
    const float gloss = hit.Target->Look().Gloss;
    if (gloss == 0)
        return matt;

    const float slant = (1 - facing) * (1 - facing);
    // With gloss 1, a tenth is mirrored head on and 0.8 at a grazing angle.
    const float mirrored = gloss * (0.1F + 0.7F * slant * slant);
    // The lightmap needed the modelled place, but the reflected ray has to start where the surface
    // is now.
    surface.Point = ray.At(hit.Distance);
    return glm::mix(matt, Reflection(surface, glm::reflect(ray.Direction, surface.Normal), gloss, light), mirrored);
}

Bounds Tracer::VehicleInfluence() const
{
    const Bounds vehicle = _world.Vehicle.Extent();
    const Vec3 offset = _vehicleOffset.value_or(Vec3(0));
    // Going down by Max.y makes room for the mirror image below a floor at height 0.
    return {vehicle.Min + offset - Vec3(ShadowMargin, vehicle.Max.y, ShadowMargin),
            vehicle.Max + offset + ShadowMargin};
}

Hit Tracer::Nearest(const Ray& ray, float limit) const
{
    const Hit vehicle =
        _vehicleOffset ? _world.Vehicle.Nearest({ray.Origin - *_vehicleOffset, ray.Direction}, limit) : Hit{{}, limit};
    // The vehicle's distance is the limit here, so a fixed shape is returned only if it is nearer.
    const Hit fixed = _world.Fixed.Nearest(ray, vehicle.Distance);
    return fixed.Target ? fixed : vehicle;
}

/// A surface of the vehicle is given where the vehicle was modelled.
Surface Tracer::SurfaceOf(const Hit& hit, const Ray& ray) const
{
    const Vec3 point = ray.At(hit.Distance);
    return hit.Target->SurfaceAt(_world.IsPartOfVehicle(*hit.Target) ? point - *_vehicleOffset : point);
}

Vec3 Tracer::MattRadiance(const Shape& shape, const Surface& surface, const Light& light, float footprint) const
{
    Vec3 falling = light.FromLamps + light.Bounced;
    // The sun's shadows are sharper than the lightmaps, which only tell where a ray is worth it.
    const float towardsSun = glm::dot(surface.Normal, _world.ToSun);
    if (light.SunSeen > 0 && towardsSun > 0 && !_world.Fixed.Blocks(RayFrom(surface, _world.ToSun), Far))
        falling += _world.Sunlight * towardsSun;
    if (_vehicleOffset && !_world.IsPartOfVehicle(shape))
        falling *= VehicleShade(surface.Point - *_vehicleOffset);
    return ColourOf(shape, surface, footprint) * (falling + shape.Look().Glow);
}

/// One sharp ray stands in for a blurred reflection: what is near shows, and what is far fades into the general light.
Vec3 Tracer::Reflection(const Surface& surface, Vec3 direction, float gloss, const Light& light) const
{
    Vec3 distant = light.Bounced;
    for (const Lamp& lamp : _world.Lamps) {
        const Vec3 toLamp = lamp.Position - surface.Point;
        const float along = glm::dot(toLamp, direction);
        if (along <= 0 || !lamp.Room.Contains(surface.Point))
            continue;
        const float squaredDistance = glm::dot(toLamp, toLamp);
        // The bracket is the squared sine of the angle between the reflected ray and the lamp.
        // With gloss 0.5 and 30 degrees, falloff is 1 + 80 * 0.25 = 21, which makes the highlight
        // 441 times weaker than straight on.
        const float falloff = 1 + 160 * gloss * (1 - along * along / squaredDistance);
        distant += lamp.Power * (40 * gloss * light.LampsSeen / (squaredDistance * falloff * falloff));
    }

    const float range = 14 * gloss * gloss * gloss;
    const Ray ray = RayFrom(surface, direction);
    const Hit hit = Nearest(ray, range);
    if (!hit.Target)
        return distant;
    const Surface seen = SurfaceOf(hit, ray);
    const Vec3 close = MattRadiance(*hit.Target, seen, _lightmaps.At(*hit.Target, seen), 0.02F + hit.Distance / 20);
    // At the end of the range only `distant` is left, so reflected things fade in without an edge.
    return glm::mix(close, distant, hit.Distance / range);
}

/// The lightmaps know nothing of the vehicle, so the floor is darkened softly around its outline.
float Tracer::VehicleShade(Vec3 point) const
{
    if (point.y > 0.05F)
        return 1;
    constexpr float Inset = 0.3F;
    const Bounds vehicle = _world.Vehicle.Extent();
    const Vec3 outside = glm::max(glm::max(vehicle.Min - point, point - vehicle.Max) + Inset, 0.0F);
    // Halfway along a side of a large vehicle, a point on the outline has length 0.3 of 0.85,
    // which leaves about 0.46 of the light.
    return glm::mix(0.25F, 1.0F, glm::smoothstep(0.0F, Inset + ShadowMargin, glm::length(Vec2(outside.x, outside.z))));
}

} // namespace ViviruZI::Rooms
