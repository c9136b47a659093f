// What surrounds the headset's menu: dusk over low hills, dark enough for white panels to stand out.
#include "Standard.glsl"

#ifdef FRAGMENT
const vec3 Zenith = vec3(0.055, 0.075, 0.145);
const vec3 Dusk = vec3(0.20, 0.25, 0.39);
const vec3 Afterglow = vec3(0.74, 0.50, 0.42);
const vec3 FarHills = vec3(0.25, 0.25, 0.35);
const vec3 NearHills = vec3(0.155, 0.17, 0.26);
const vec3 Ground = vec3(0.075, 0.085, 0.13);

// Polynomials of the heading, which close around the horizon without any trigonometry.
float Ridge(vec2 heading)
{
    vec2 twice = vec2(heading.x * heading.x - heading.y * heading.y, 2.0 * heading.x * heading.y);
    vec2 fourTimes = vec2(twice.x * twice.x - twice.y * twice.y, 2.0 * twice.x * twice.y);
    return 0.5 * (fourTimes.y * heading.x + twice.x * 0.6) + 0.3 * fourTimes.x * fourTimes.y;
}

void main()
{
    vec3 direction = normalize(vLocalPosition);
    vec2 heading = direction.xz;
    float height = direction.y;

    float low = 1.0 - max(height, 0.0);
    float glow = low * low;
    glow *= glow;
    vec3 sky = mix(mix(Zenith, Dusk, low * low), Afterglow, glow * glow * (0.55 + 0.3 * heading.y));

    vec3 color = mix(sky, FarHills, clamp((0.045 + 0.035 * Ridge(heading) - height) * 400.0, 0.0, 1.0));
    vec3 land = mix(NearHills, Ground, clamp(-height * 2.5, 0.0, 1.0));
    color = mix(color, land, clamp((0.012 + 0.022 * Ridge(heading.yx) - height) * 400.0, 0.0, 1.0));

    // A little noise keeps the long ramps from showing bands.
    float dither = fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403))) - 0.5;
    fragColor = vec4(color + dither / 255.0, 1.0);
}
#endif
