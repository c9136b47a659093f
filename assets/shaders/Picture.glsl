// For a fragment stage that shows a still or moving picture: the planes of a VideoTexture with USE_YPCBCR, the
// external texture of an Android decoder with USE_OES, and otherwise the main texture.
//
// The planes' colours follow BT.709 in studio range, unless YPCBCR_BT601 or YPCBCR_BT2020 names their standard and
// YPCBCR_FULL_RANGE says that they use all 256 levels.
#extension GL_OES_EGL_image_external_essl3 : enable

#if defined(USE_YPCBCR)
uniform sampler2D _Luma;
uniform sampler2D _Chroma;

// How much red and blue count towards luma.
#if defined(YPCBCR_BT601)
const vec2 LumaWeights = vec2(0.299, 0.114);
#elif defined(YPCBCR_BT2020)
const vec2 LumaWeights = vec2(0.2627, 0.0593);
#else
const vec2 LumaWeights = vec2(0.2126, 0.0722);
#endif

#if defined(YPCBCR_FULL_RANGE)
const float LumaScale = 1.0;
const float ChromaScale = 2.0;
const float Black = 0.0;
#else
const float LumaScale = 255.0 / 219.0;
const float ChromaScale = 2.0 * 255.0 / 224.0;
const float Black = 16.0 / 255.0;
#endif

// Takes (Y, U, V, 1), as sampled, to RGB. A constant folds into the few products that the conversion needs, where a
// uniform matrix would be fetched again for every pixel, which a software renderer pays for dearly.
const vec3 FromLuma = vec3(LumaScale);
const vec3 FromU = vec3(0.0, -LumaWeights.y / (1.0 - LumaWeights.x - LumaWeights.y), 1.0) * (1.0 - LumaWeights.y) *
                   ChromaScale;
const vec3 FromV = vec3(1.0, -LumaWeights.x / (1.0 - LumaWeights.x - LumaWeights.y), 0.0) * (1.0 - LumaWeights.x) *
                   ChromaScale;
const mat4 YuvToRgb = mat4(vec4(FromLuma, 0.0), vec4(FromU, 0.0), vec4(FromV, 0.0),
                           vec4(-FromLuma * Black - (FromU + FromV) * (128.0 / 255.0), 1.0));

vec3 SamplePicture(vec2 uv)
{
    // Decoders put the top row first.
    uv.y = 1.0 - uv.y;
    vec4 yuv = vec4(texture(_Luma, uv).r, texture(_Chroma, uv).rg, 1.0);
    return (YuvToRgb * yuv).rgb;
}
#elif defined(USE_OES)
uniform samplerExternalOES _ExternalTex;
uniform mat4 _TextureMatrix;

vec3 SamplePicture(vec2 uv)
{
    return texture(_ExternalTex, (_TextureMatrix * vec4(uv, 0.0, 1.0)).xy).rgb;
}
#else
vec3 SamplePicture(vec2 uv)
{
    return texture(_MainTex, uv).rgb;
}
#endif
