// For a fragment stage that shows a still or moving picture: the planes of a VideoTexture with USE_YPCBCR, the
// external texture of an Android decoder with USE_OES, and otherwise the main texture.
#extension GL_OES_EGL_image_external_essl3 : enable

#if defined(USE_YPCBCR)
uniform sampler2D _Luma;
uniform sampler2D _Chroma;
uniform mat4 _YuvToRgb;

vec3 SamplePicture(vec2 uv)
{
    // Decoders put the top row first.
    uv.y = 1.0 - uv.y;
    vec4 yuv = vec4(texture(_Luma, uv).r, texture(_Chroma, uv).rg, 1.0);
    return (_YuvToRgb * yuv).rgb;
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
