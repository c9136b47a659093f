// One colour over the whole view, drawn on a small sphere around the eye.
#include "Standard.glsl"

#ifdef FRAGMENT
void main()
{
    fragColor = _Color;
}
#endif
