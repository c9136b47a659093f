// The vertex stage for meshes and blits, and the uniforms that every material has.

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 _EyePosition;
uniform int _EyeIndex;

#ifdef VERTEX
#define VARYING out
#else
#define VARYING in
#endif

VARYING vec2 vUv;
VARYING vec4 vTint;
VARYING vec3 vLocalPosition;
VARYING vec3 vWorldPosition;
VARYING vec3 vWorldNormal;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
layout(location = 3) in vec3 aNormal;

uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProjection;
uniform vec4 _MainTex_ST;

void main()
{
    vec4 world = _ObjectToWorld * vec4(aPosition, 1.0);
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vTint = aTint;
    vLocalPosition = aPosition;
    vWorldPosition = world.xyz;
    vWorldNormal = mat3(_ObjectToWorld) * aNormal;
    gl_Position = _ViewProjection * world;
}
#else
out vec4 fragColor;
#endif
