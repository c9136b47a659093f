// A panorama seen from inside the sphere, times the material's colour. Each pixel finds its place in the picture from
// its own direction, so the mesh leaves no seam and no pinch at the poles.
//
// LAYOUT_EQUIRECT180: the picture covers only the front half. STEREO_TOP_BOTTOM, STEREO_LEFT_RIGHT: it holds one
// view for each eye, the left eye's first.
#include "Standard.glsl"

#ifdef FRAGMENT
#include "Directions.glsl"
#include "Picture.glsl"

uniform float _Stereoscopic;
uniform vec2 _HalfTexel;

// Maps 0..1 to one half of the picture, keeping clear of the other so that filtering cannot blend the two.
float InHalf(float position, float side, float margin)
{
    return 0.5 * side + clamp(0.5 * position, margin, 0.5 - margin);
}

void main()
{
    vec2 angles = YawAndPitch(vLocalPosition);
#ifdef LAYOUT_EQUIRECT180
    vec2 uv = 0.5 + angles / Pi;
    float covered = step(0.0, vLocalPosition.z);
#else
    vec2 uv = 0.5 + angles * vec2(0.5 / Pi, 1.0 / Pi);
    float covered = 1.0;
#endif

    float eye = float(_EyeIndex) * _Stereoscopic;
#if defined(STEREO_TOP_BOTTOM)
    uv.y = InHalf(uv.y, 1.0 - eye, _HalfTexel.y);
#elif defined(STEREO_LEFT_RIGHT)
    uv.x = InHalf(uv.x, eye, _HalfTexel.x);
#endif
    fragColor = vec4(SamplePicture(uv) * _Color.rgb * covered, 1.0);
}
#endif
