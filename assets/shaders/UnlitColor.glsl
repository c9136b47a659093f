// One flat colour.
#include "Standard.glsl"

#ifdef FRAGMENT
void main()
{
    fragColor = _Color;
}
#endif
