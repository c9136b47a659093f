/*
 * Turns a decoded frame into two textures, one of luma and one of paired chroma, and sets a
 * material's textures and keywords to match. Each plane is first thinned if the GPU cannot hold
 * it, then the two chroma planes are merged, and the result is uploaded. Textures are kept from
 * picture to picture while their size and wrap stay the same.
 */
#include "Engine/Media/VideoTexture.h"

#include "Engine/Graphics/Rendering/Material.h"

#include <algorithm>
#include <array>

namespace ViviruZI::Engine {
namespace {

constexpr const char* PlanesKeyword = "USE_YPCBCR";
constexpr const char* Bt601Keyword = "YPCBCR_BT601";
constexpr const char* Bt2020Keyword = "YPCBCR_BT2020";
constexpr const char* FullRangeKeyword = "YPCBCR_FULL_RANGE";

/// Keeps every so many pixels of a plane that is beyond the GPU's limit, in `storage`.
VideoFrame::Plane WithinLimit(const VideoFrame::Plane& plane, std::vector<std::uint8_t>& storage)
{
    // Rounds up: with a limit of 4096, a longer side of 4096 gives 1 and one of 5000 gives 4999 /
    // 4096 + 1 = 2. Both axes share the step, which keeps the proportions.
    const int step = (std::max(plane.Width, plane.Height) - 1) / Texture::MaxSize() + 1;
    if (step == 1)
        return plane;
    // Appends, so the storage must come in empty.
    for (int y = 0; y < plane.Height; y += step)
        for (int x = 0; x < plane.Width; x += step)
            storage.push_back(plane.Pixels[std::ptrdiff_t{y} * plane.Stride + x]);
    // Counts the columns the loop kept: 5 pixels at step 2 keep 0, 2 and 4, and 4 / 2 + 1 = 3.
    const int width = (plane.Width - 1) / step + 1;
    return {storage.data(), width, (plane.Height - 1) / step + 1, width};
}

/// With U and V side by side a shader needs two lookups instead of three, which more than pays for this pass.
VideoFrame::Plane Interleave(const VideoFrame::Plane& u, const VideoFrame::Plane& v, std::vector<std::uint8_t>& storage)
{
    // U sets the size for both, so V must have at least as many rows and columns.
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
    // The width counts pairs but the stride counts bytes, hence the factor of two.
    return {storage.data(), u.Width, u.Height, 2 * u.Width};
}

} // namespace

void VideoTexture::Show(const VideoFrame& frame, Material& material)
{
    // Thinned planes point into these buffers, which must therefore live until both uploads are
    // done.
    std::array<std::vector<std::uint8_t>, 3> reduced;
    const auto plane = [&](std::size_t index) { return WithinLimit(frame.Planes[index], reduced[index]); };
    Upload(_luma, plane(0), PixelFormat::R8);
    Upload(_chroma, Interleave(plane(1), plane(2), _chromaPairs), PixelFormat::Rg8);

    material.SetTexture("_Luma", _luma);
    material.SetTexture("_Chroma", _chroma);
    // The keywords are set for each picture, off as well as on, so that none lingers from an
    // earlier one.
    material.SetKeyword(PlanesKeyword, true);
    // The shader turns the planes into colour by the picture's standard and range.
    material.SetKeyword(Bt601Keyword, frame.Matrix == ColorMatrix::Bt601);
    material.SetKeyword(Bt2020Keyword, frame.Matrix == ColorMatrix::Bt2020);
    material.SetKeyword(FullRangeKeyword, frame.FullRange);
}

void VideoTexture::Hide(Material& material)
{
    _luma = _chroma = nullptr;
    // Assigning a new vector gives the memory back, which clearing would not.
    _chromaPairs = std::vector<std::uint8_t>();
    material.SetTexture("_Luma", nullptr);
    material.SetTexture("_Chroma", nullptr);
    for (const char* keyword : {PlanesKeyword, Bt601Keyword, Bt2020Keyword, FullRangeKeyword})
        material.SetKeyword(keyword, false);
}

void VideoTexture::Upload(std::shared_ptr<Texture>& texture, const VideoFrame::Plane& plane, PixelFormat format) const
{
    const TextureWrap wrap = _wrapsAround ? TextureWrap::Repeat : TextureWrap::Clamp;
    // A changed wrap mode thus takes effect at the next upload. The format needs no comparison,
    // since each texture member is always passed the same one.
    if (!texture || texture->Size() != PixelSize(plane.Width, plane.Height) || texture->Options().WrapU != wrap)
        texture = std::make_shared<Texture>(plane.Width, plane.Height, format, TextureOptions{.WrapU = wrap});
    texture->Upload(plane.Pixels, plane.Stride);
}

} // namespace ViviruZI::Engine
