// An opaque picture or video, times the material's colour.
#include "Standard.glsl"

#ifdef FRAGMENT
#include "Picture.glsl"

void main()
{
    fragColor = vec4(SamplePicture(vUv) * _Color.rgb, 1.0);
}
#endif
