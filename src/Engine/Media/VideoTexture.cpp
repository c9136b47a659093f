#include "Engine/Media/VideoTexture.h"

#include "Engine/Graphics/Rendering/Material.h"

#include <algorithm>
#include <array>

namespace ViviruZI::Engine {
namespace {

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

/// With U and V side by side a shader needs two lookups instead of three, which more than pays for this pass.
VideoFrame::Plane Interleave(const VideoFrame::Plane& u, const VideoFrame::Plane& v, std::vector<std::uint8_t>& storage)
{
    const std::ptrdiff_t width = u.Width;
    storage.resize(static_cast<std::size_t>(2 * width * u.Height));
    for (std::ptrdiff_t y = 0; y < u.Height; ++y) {
        const std::uint8_t* uRow = u.Pixels + y * u.Stride;
        const std::uint8_t* vRow = v.Pixels + y * v.Stride;
        std::uint8_t* pairs = storage.data() + y * 2 * width;
        for (std::ptrdiff_t x = 0; x < width; ++x) {
            pairs[2 * x] = uRow[x];
            pairs[2 * x + 1] = vRow[x];
        }
    }
    return {storage.data(), u.Width, u.Height, 2 * u.Width};
}

} // namespace

void VideoTexture::Show(const VideoFrame& frame, Material& material)
{
    std::array<std::vector<std::uint8_t>, 3> reduced;
    const auto plane = [&](std::size_t index) { return WithinLimit(frame.Planes[index], reduced[index]); };
    Upload(_luma, plane(0), PixelFormat::R8);
    Upload(_chroma, Interleave(plane(1), plane(2), _chromaPairs), PixelFormat::Rg8);

    material.SetTexture("_Luma", _luma);
    material.SetTexture("_Chroma", _chroma);
    material.SetMatrix("_YuvToRgb", YuvToRgb(frame));
    material.SetKeyword(PlanesKeyword, true);
}

void VideoTexture::Hide(Material& material)
{
    _luma = _chroma = nullptr;
    _chromaPairs = std::vector<std::uint8_t>();
    material.SetTexture("_Luma", nullptr);
    material.SetTexture("_Chroma", nullptr);
    material.SetKeyword(PlanesKeyword, false);
}

void VideoTexture::Upload(std::shared_ptr<Texture>& texture, const VideoFrame::Plane& plane, PixelFormat format) const
{
    const TextureWrap wrap = _wrapsAround ? TextureWrap::Repeat : TextureWrap::Clamp;
    if (!texture || texture->Size() != PixelSize(plane.Width, plane.Height) || texture->Options().WrapU != wrap)
        texture = std::make_shared<Texture>(plane.Width, plane.Height, format, TextureOptions{.WrapU = wrap});
    texture->Upload(plane.Pixels, plane.Stride);
}

} // namespace ViviruZI::Engine
