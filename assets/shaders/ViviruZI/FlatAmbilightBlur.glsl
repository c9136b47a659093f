// One direction of a five-tap binomial blur; "_BlurDir" is one texel long.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform vec2 _BlurDir;
uniform float _Spread;

vec4 Pair(float texels)
{
    vec2 offset = _BlurDir * _Spread * texels;
    return texture(_MainTex, vUv - offset) + texture(_MainTex, vUv + offset);
}

void main()
{
    fragColor = (6.0 * texture(_MainTex, vUv) + 4.0 * Pair(1.0) + Pair(2.0)) / 16.0;
}
#endif
