// The mean of the main texture's texels under each pixel of a target that is `_Block` times smaller (even numbers
// across and down). The linear filter reads them two by two, between texel centres. `_SourceTexel` is one texel of the
// main texture.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform vec2 _Block;
uniform vec2 _SourceTexel;

void main()
{
    vec2 pairs = max(floor(_Block / 2.0), vec2(1.0));
    vec4 sum = vec4(0.0);
    for (float y = 0.0; y < pairs.y; ++y)
        for (float x = 0.0; x < pairs.x; ++x)
            sum += texture(_MainTex, vUv + (2.0 * vec2(x, y) + 1.0 - pairs) * _SourceTexel);
    fragColor = sum / (pairs.x * pairs.y);
}
#endif
