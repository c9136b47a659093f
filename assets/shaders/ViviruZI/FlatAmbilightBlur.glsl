// One direction of a binomial blur of "_Order" (even, at most 24), as that many two-tap steps in a row would give;
// "_BlurDir" is one texel long. Each tap's weight comes from the last one's, so no table is needed.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform vec2 _BlurDir;
uniform float _Spread;
uniform int _Order;

void main()
{
    int order = clamp(_Order, 0, 24);
    float weight = 1.0;
    vec4 sum = vec4(0.0);
    for (int k = 0; k <= order; ++k) {
        sum += weight * texture(_MainTex, vUv + _BlurDir * _Spread * float(k - order / 2));
        weight *= float(order - k) / float(k + 1);
    }
    fragColor = sum / exp2(float(order));
}
#endif
