// The light that a screen throws around it, added on a sphere about the viewer. The main texture is a tiny blurred
// copy of the picture. Behind the screen it shines at full strength, which fills the gaps at the screen's corners.
// The light's colour and its distance from the screen change over tens of degrees, so they are worked out at the
// sphere's vertices, a few degrees apart; a pixel only applies the falloff, and the grain against banding with GRAIN.
// This sphere covers the whole view, so a pixel's share of the work is what the glow costs.
#include "Directions.glsl"

uniform sampler2D _MainTex;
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

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;
out vec3 vLight;
out vec2 vAngles;
out float vAway;

void main()
{
    vec2 angles = YawAndPitch(aPosition);
    vec2 nearest = clamp(angles, -_ScreenHalfAngles.xy, _ScreenHalfAngles.xy);
    float away = min(distance(angles, nearest) / _Reach, 1.0);
    vec2 uv = 0.5 + 0.5 * nearest / _ScreenHalfAngles.xy + Noise(angles).xy * _SourceTexel.xy * _SourceJitter;
    vec3 light = mix(textureLod(_MainTex, uv, 0.0).rgb, textureLod(_AverageTex, vec2(0.5), 0.0).rgb,
                     _Diffuse * sqrt(away));
    vLight = light * _Intensity;
    vAngles = angles;
    vAway = away;
    gl_Position = _ViewProjection * (_ObjectToWorld * vec4(aPosition, 1.0));
}
#else
in vec3 vLight;
in vec2 vAngles;
in float vAway;
out vec4 fragColor;

void main()
{
#if defined(SQUARE_FALLOFF)
    vec3 light = vLight * ((1.0 - vAway) * (1.0 - vAway));
#else
    vec3 light = vLight * pow(1.0 - vAway, _Falloff);
#endif
#if defined(GRAIN)
    light += Noise(vAngles).z * _DitherStrength / 255.0 * step(vAway, 0.999);
#endif
    fragColor = vec4(light, 1.0);
}
#endif
