// For a fragment stage that shows either the main texture or, with USE_YPCBCR, the planes of a VideoTexture.

#ifdef USE_YPCBCR
uniform sampler2D _PlaneY;
uniform sampler2D _PlaneU;
uniform sampler2D _PlaneV;
uniform mat4 _YuvToRgb;

vec4 SamplePicture(vec2 uv)
{
    // Decoders put the top row first.
    uv.y = 1.0 - uv.y;
    return _YuvToRgb * vec4(textureLod(_PlaneY, uv, 0.0).r, textureLod(_PlaneU, uv, 0.0).r,
                            textureLod(_PlaneV, uv, 0.0).r, 1.0);
}
#else
vec4 SamplePicture(vec2 uv)
{
    return textureLod(_MainTex, uv, 0.0);
}
#endif
