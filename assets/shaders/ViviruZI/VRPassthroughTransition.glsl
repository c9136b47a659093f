// A black cover with the logo in its middle. The logo's width is _LogoScale times the cover's.
#include "Standard.glsl"

#ifdef FRAGMENT
uniform sampler2D _LogoTex;
uniform float _LogoScale;
uniform float _OverallAlpha;

void main()
{
    vec2 size = vec2(textureSize(_LogoTex, 0));
    vec2 uv = (vUv - 0.5) / _LogoScale * vec2(1.0, size.x / size.y) + 0.5;
    vec4 logo = texture(_LogoTex, uv);
    float inside = float(uv == clamp(uv, 0.0, 1.0));
    fragColor = vec4(logo.rgb * logo.a * inside, _OverallAlpha);
}
#endif
