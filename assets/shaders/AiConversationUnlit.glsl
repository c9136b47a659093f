// The stage's quads where the band shader is missing: the main texture, faded and brightened as the band would be.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform float _Alpha;
uniform float _Brightness;

void main()
{
    vec4 colour = texture(_MainTex, vUv) * _Color;
    fragColor = vec4(colour.rgb * _Brightness, colour.a * _Alpha);
}
#endif
