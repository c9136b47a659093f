// The vertices' colours under a soft light from above, for small solid things such as controllers and hands.
#include "Standard.glsl"

#ifdef FRAGMENT
void main()
{
    float light = 0.7 + 0.3 * dot(normalize(vWorldNormal), normalize(vec3(0.3, 1.0, -0.4)));
    fragColor = vec4(vec3(light), 1.0) * _Color * vTint;
}
#endif
