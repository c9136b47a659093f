// An eye's picture over a plain grey room, which stands in for the cameras of a real headset.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform mat4 _EyeToTracking;
uniform vec2 _HalfTangents;

const vec3 RoomLow = vec3(-4.0, 0.0, -4.0);
const vec3 RoomHigh = vec3(4.0, 3.0, 4.0);

void main()
{
    vec3 eye = clamp(_EyeToTracking[3].xyz, RoomLow + 0.1, RoomHigh - 0.1);
    vec3 direction = mat3(_EyeToTracking) * vec3((vUv * 2.0 - 1.0) * _HalfTangents, 1.0);
    vec3 reach = abs(mix(RoomLow, RoomHigh, step(0.0, direction)) - eye) / max(abs(direction), 1e-6);
    float nearest = min(reach.x, min(reach.y, reach.z));
    vec2 tile = floor((eye + direction * nearest).xz);

    float shade = nearest == reach.x ? 0.52 : 0.58;
    if (nearest == reach.y)
        shade = direction.y > 0.0 ? 0.68 : 0.36 + 0.04 * mod(tile.x + tile.y, 2.0);

    vec4 picture = texture(_MainTex, vUv);
    fragColor = vec4(picture.rgb + shade * (1.0 - picture.a), 1.0);
}
#endif
