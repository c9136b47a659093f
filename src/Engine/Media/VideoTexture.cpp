#include "Engine/Media/VideoTexture.h"

#include "Engine/Graphics/Material.h"
#include "Engine/Graphics/Texture.h"

#include <algorithm>
#include <vector>

namespace ViviruZI::Engine {
namespace {

constexpr std::array PlaneNames{"_PlaneY", "_PlaneU", "_PlaneV"};
constexpr const char* PlanesKeyword = "USE_YPCBCR";

/// How much red and blue count towards luma.
Vec2 LumaWeights(ColorMatrix matrix)
{
    switch (matrix) {
    case ColorMatrix::Bt601: return {0.299f, 0.114f};
    case ColorMatrix::Bt2020: return {0.2627f, 0.0593f};
    case ColorMatrix::Bt709: break;
    }
    return {0.2126f, 0.0722f};
}

/// Takes (Y, U, V, 1), as sampled, to opaque RGB.
Mat4 YuvToRgb(const VideoFrame& frame)
{
    const float red = LumaWeights(frame.Matrix).x;
    const float blue = LumaWeights(frame.Matrix).y;
    const float green = 1 - red - blue;
    const float lumaScale = frame.FullRange ? 1 : 255.0f / 219;
    const float chromaScale = frame.FullRange ? 2 : 2 * 255.0f / 224;
    const float black = frame.FullRange ? 0 : 16.0f / 255;

    const Vec3 y(lumaScale);
    const Vec3 u = Vec3(0, -blue / green, 1) * (1 - blue) * chromaScale;
    const Vec3 v = Vec3(1, -red / green, 0) * (1 - red) * chromaScale;
    return {Vec4(y, 0), Vec4(u, 0), Vec4(v, 0), Vec4(-y * black - (u + v) * (128.0f / 255), 1)};
}

/// Keeps every so many pixels of a plane that is beyond the GPU's limit, in `storage`.
VideoFrame::Plane WithinLimit(const VideoFrame::Plane& plane, std::vector<std::uint8_t>& storage)
{
    const int step = (std::max(plane.Width, plane.Height) - 1) / Texture::MaxSize() + 1;
    if (step == 1)
        return plane;
    for (int y = 0; y < plane.Height; y += step)
        for (int x = 0; x < plane.Width; x += step)
            storage.push_back(plane.Pixels[std::ptrdiff_t{y} * plane.Stride + x]);
    const int width = (plane.Width - 1) / step + 1;
    return {storage.data(), width, (plane.Height - 1) / step + 1, width};
}

} // namespace

void VideoTexture::Show(const VideoFrame& frame, Material& material)
{
    for (std::size_t i = 0; i < _planes.size(); ++i) {
        std::vector<std::uint8_t> reduced;
        const VideoFrame::Plane plane = WithinLimit(frame.Planes[i], reduced);
        std::shared_ptr<Texture>& texture = _planes[i];
        if (!texture || texture->Size() != PixelSize(plane.Width, plane.Height))
            texture = std::make_shared<Texture>(plane.Width, plane.Height, PixelFormat::R8);

        const TextureWrap wrap = _wrapsAround ? TextureWrap::Repeat : TextureWrap::Clamp;
        if (texture->Options().WrapU != wrap)
            texture->SetWrap(wrap, TextureWrap::Clamp);
        texture->Upload(plane.Pixels, plane.Stride);
        material.SetTexture(PlaneNames[i], texture);
    }
    material.SetMatrix("_YuvToRgb", YuvToRgb(frame));
    material.SetKeyword(PlanesKeyword, true);
}

void VideoTexture::Hide(Material& material)
{
    _planes = {};
    for (const char* name : PlaneNames)
        material.SetTexture(name, nullptr);
    material.SetKeyword(PlanesKeyword, false);
}

} // namespace ViviruZI::Engine
