// The main texture, times the material's colour and the vertices'.
#include "Standard.glsl"

#ifdef FRAGMENT
void main()
{
    fragColor = texture(_MainTex, vUv) * _Color * vTint;
}
#endif
