// The light that a screen throws around it, added on a sphere about the viewer. The main texture is a tiny blurred
// copy of the picture. Behind the screen it shines at full strength, which fills the gaps at the screen's corners.
#include "Standard.glsl"

#ifdef FRAGMENT
#include "Directions.glsl"

uniform sampler2D _AverageTex;
uniform vec4 _ScreenHalfAngles;
uniform vec4 _SourceTexel;
uniform float _Reach;
uniform float _Intensity;
uniform float _Falloff;
uniform float _Diffuse;
uniform float _SourceJitter;
uniform float _DitherStrength;
uniform float _NoiseScale;

// From -0.5 to 0.5. It is tied to directions, not to pixels, so both eyes see the same grain.
vec3 Noise(vec2 angles)
{
    vec3 seed = fract(floor(angles * _NoiseScale).xyx * vec3(0.1031, 0.1030, 0.0973));
    seed += dot(seed, seed.yxz + 33.33);
    return fract((seed.xxy + seed.yzz) * seed.zyx) - 0.5;
}

void main()
{
    vec2 angles = YawAndPitch(vLocalPosition);
    vec2 nearest = clamp(angles, -_ScreenHalfAngles.xy, _ScreenHalfAngles.xy);
    float away = min(distance(angles, nearest) / _Reach, 1.0);
    vec3 noise = Noise(angles);

    vec2 uv = 0.5 + 0.5 * nearest / _ScreenHalfAngles.xy + noise.xy * _SourceTexel.xy * _SourceJitter;
    vec3 light = mix(texture(_MainTex, uv).rgb, texture(_AverageTex, vec2(0.5)).rgb, _Diffuse * sqrt(away));
    float strength = _Intensity * pow(1.0 - away, _Falloff);
    fragColor = vec4(light * strength + noise.z * _DitherStrength / 255.0 * step(away, 0.999), 1.0);
}
#endif
