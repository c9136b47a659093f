// Every quad of a conversation stage: the avatar's picture (STAGE_SCREEN), the mirrored band on its right with the
// veil that darkens it under the transcript, and the scrim behind them all (STAGE_SCRIM). One shader, so that they
// meet without seams; each is a variant of its own, so that a pixel reads only what its quad needs.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform sampler2D _BlurTex;
uniform sampler2D _PictureTex;
uniform float _Alpha;
uniform float _Brightness;
uniform float _VeilStrength;
uniform float _VeilFrom;
uniform float _RampStart;
uniform float _RampEnd;
uniform float _RampSteep;
uniform float _FadeIn;
uniform float _PictureU0;
uniform float _PictureUSpan;
uniform float _TexAlpha;
uniform float _FogStrength;
uniform float _CornerRadiusLeft;
uniform float _CornerRadiusRight;
uniform float _QuadAspect;

// 1 inside the rounded rectangle, fading over about a pixel at its border. Radii are shares of the height. The
// distance to the border is the same on either side of the middle, where the radius changes, and so is its fading:
// only a corner tells the two sides apart.
float Corners(vec2 q)
{
    float radius = q.x < 0.5 ? _CornerRadiusLeft : _CornerRadiusRight;
    vec2 halfSize = vec2(_QuadAspect, 1.0) * 0.5;
    vec2 beyond = abs(vec2(q.x * _QuadAspect, q.y) - halfSize) - (halfSize - vec2(max(radius, 0.0)));
    float outside = length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - max(radius, 0.0);
    return 1.0 - smoothstep(-fwidth(outside), 0.0, outside);
}

// Mirrored repetition of the edge strip: 2 is its left edge, 1 its right, 0 its left again.
float Mirrored(float u)
{
    return 1.0 - abs(mod(u, 2.0) - 1.0);
}

vec3 Band(vec2 q)
{
    vec2 strip = vec2(Mirrored(vUv.x), vUv.y);
    if (q.x < _RampStart) {
        // Over the overlap the band is the picture itself, so that its edge carries on without a seam.
        return texture(_PictureTex, vec2(_PictureU0 + q.x * _PictureUSpan, q.y)).rgb;
    }
    float along = clamp((q.x - _RampStart) / max(_RampEnd - _RampStart, 0.0001), 0.0, 1.0);
    float blur = (1.0 - exp2(-_RampSteep * along * 0.25)) / (1.0 - exp2(-_RampSteep * 0.25));
    vec3 sharp = texture(_MainTex, strip).rgb;
    vec3 soft = texture(_BlurTex, vec2(0.5, strip.y)).rgb;
    return mix(mix(sharp, texture(_BlurTex, strip).rgb, min(blur * 2.0, 1.0)), soft, blur);
}

void main()
{
    vec2 q = vLocalPosition.xy + 0.5;
#if defined(STAGE_SCRIM)
    // Its soft ellipse is clear well before the quad's edges, which need no rounding.
    vec4 scrim = texture(_MainTex, vUv);
    fragColor = vec4(scrim.rgb, scrim.a * _TexAlpha * _Alpha);
#elif defined(STAGE_SCREEN)
    fragColor = vec4(texture(_MainTex, vUv).rgb * _Brightness, _Alpha * Corners(q));
#else
    vec3 colour = Band(q) * _Brightness * (1.0 - _FogStrength * q.x);
    float fadeIn = smoothstep(0.0, max(_FadeIn, 0.0001), q.x);
    float band = fadeIn * _Alpha * Corners(q);
    // The veil, a darker copy of the band laid over it: deepest where the transcript's lines run, light where the band
    // meets the picture. Both blended in one go come to what the band and then the veil over it would.
    float veil = _VeilStrength * mix(0.12, 0.5, smoothstep(0.0, _VeilFrom, q.x)) * band;
    float alpha = band + veil - band * veil;
    fragColor = vec4(colour * (band * (1.0 - veil) + 0.18 * veil) / max(alpha, 1e-6), alpha);
#endif
}
#endif
