// With alpha blending, mixes the main texture into what the target holds already, at the weight "_Blend".
#include "Standard.glsl"

#ifdef FRAGMENT
uniform float _Blend;

void main()
{
    fragColor = vec4(texture(_MainTex, vUv).rgb, _Blend);
}
#endif
