// The main texture as it is.
#include "Standard.glsl"

#ifdef FRAGMENT
void main()
{
    fragColor = texture(_MainTex, vUv);
}
#endif
