// The UI toolkit's triangles: SOLID, GLYPHS or PICTURE, within CLIPS (0 to 2) rounded rectangles. A LAYER's triangles
// are in its own coordinates and `_LayerToPanel` places them; in a WINDOW, its four planes cut away what lies outside
// the clips around the layer. A clip's columns are its two axes as planes, its half size, and its radii clockwise from
// the top left. Planes, of clips and windows alike, apply to a vertex as it was sent.
uniform mat4 _Clip0;
uniform mat4 _Clip1;
uniform mat4 _Window;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
uniform mat4 _PanelToClip;
uniform mat4 _LayerToPanel;
out vec2 vUv;
out vec4 vTint;
out vec4 vInClips;
out vec4 vInWindow;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    vUv = aUv;
    vTint = aTint;
#if CLIPS > 0
    vInClips = vec4((position * _Clip0).xy, (position * _Clip1).xy);
#endif
#if defined(WINDOW)
    vInWindow = position * _Window;
#endif
#if defined(LAYER)
    position = _LayerToPanel * position;
#endif
    gl_Position = _PanelToClip * position;
}
#else
in vec2 vUv;
in vec4 vTint;
in vec4 vInClips;
in vec4 vInWindow;
uniform sampler2D _MainTex;
uniform float _MipMapBias;
out vec4 fragColor;

float Coverage(vec2 point, mat4 clip)
{
    vec2 radii = point.y < 0.0 ? clip[3].xy : clip[3].wz;
    float radius = point.x < 0.0 ? radii.x : radii.y;
    vec2 beyond = abs(point) - clip[2].xy + radius;
    return clamp(0.5 + radius - length(max(beyond, 0.0)) - min(max(beyond.x, beyond.y), 0.0), 0.0, 1.0);
}

void main()
{
#if defined(WINDOW)
    if (min(min(vInWindow.x, vInWindow.y), min(vInWindow.z, vInWindow.w)) < 0.0)
        discard;
#endif
    vec4 color = vTint;
#if defined(GLYPHS)
    color *= texture(_MainTex, vUv).r;
#elif defined(PICTURE)
    vec4 texel = texture(_MainTex, vUv, _MipMapBias);
    color *= vec4(texel.rgb * texel.a, texel.a);
#endif
#if CLIPS > 0
    color *= Coverage(vInClips.xy, _Clip0);
#endif
#if CLIPS > 1
    color *= Coverage(vInClips.zw, _Clip1);
#endif
    fragColor = color;
}
#endif
