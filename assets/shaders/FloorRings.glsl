// A pool of light with a ring every metre, which gives the user ground to stand on and a sense of scale.
#include "Standard.glsl"

#ifdef FRAGMENT
void main()
{
    float metres = length(vWorldPosition.xz);
    float fade = max(1.0 - 2.0 * length(vUv - 0.5), 0.0);
    float ring = clamp(1.0 - abs(fract(metres + 0.5) - 0.5) / (fwidth(metres) + 0.004), 0.0, 1.0) * step(0.5, metres);
    fragColor = vec4(0.62, 0.68, 0.86, fade * fade * (0.16 + 0.22 * ring));
}
#endif
