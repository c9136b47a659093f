/*
 * Loads a binary PPM picture, builds halved copies of it and samples them smoothly. The
 * constructor fills `_levels` from full size downwards; Sample picks a level by the footprint,
 * blends four of its pixels and squares the result to get linear light.
 */
#include "Texture.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ViviruZI::Rooms {

Texture::Texture(const std::filesystem::path& file)
{
    std::ifstream input(file, std::ios::binary);
    Level full;
    std::string magic;
    int white = 0;
    if (input >> magic >> full.Width >> full.Height >> white && magic == "P6" && full.Width > 0 && full.Height > 0) {
        full.Pixels.resize(static_cast<std::size_t>(full.Width) * full.Height);
        // One whitespace byte parts the header from the pixels. A file that ends too soon sets the
        // fail state and is refused below.
        input.ignore().read(reinterpret_cast<char*>(full.Pixels.data()), std::ssize(full.Pixels) * 3);
    }
    if (!input || full.Pixels.empty())
        throw std::runtime_error("cannot read the picture " + file.string());

    _levels.push_back(std::move(full));
    while (_levels.back().Width > 4 && _levels.back().Height > 1)
        _levels.push_back(_levels.back().Halved());
}

Vec3 Texture::Sample(Vec2 uv, float footprint) const
{
    const float pixelsCovered = std::max(1.0F, footprint * static_cast<float>(_levels.front().Width));
    // A footprint of 0.01 on a picture 1024 wide covers 10.24 pixels, so level 3 is used, which is
    // 128 wide.
    const Level& level = _levels[std::min<std::size_t>(std::ilogb(pixelsCovered), _levels.size() - 1)];
    // Pixel centres lie at halves, so near the rim `corner` can be -1, which At clamps.
    const Vec2 position = uv * Vec2(level.Width, level.Height) - 0.5F;
    const glm::ivec2 corner(glm::floor(position));
    const Vec2 weight = position - Vec2(corner);
    const auto row = [&](int y) { return glm::mix(level.At(corner.x, y), level.At(corner.x + 1, y), weight.x); };
    const Vec3 encoded = glm::mix(row(corner.y), row(corner.y + 1), weight.y) / 255.0F;
    return encoded * encoded;
}

Vec3 Texture::Level::At(int x, int y) const
{
    const auto& [red, green, blue] = Pixels[std::clamp(y, 0, Height - 1) * Width + std::clamp(x, 0, Width - 1)];
    return {red, green, blue};
}

Texture::Level Texture::Level::Halved() const
{
    Level half{Width / 2, Height / 2, {}};
    for (int y = 0; y < half.Height * 2; y += 2) {
        for (int x = 0; x < half.Width * 2; x += 2) {
            // Adding 0.5 rounds to the nearest value, as the conversion to bytes cuts off
            // fractions.
            const glm::u8vec3 mean((At(x, y) + At(x + 1, y) + At(x, y + 1) + At(x + 1, y + 1)) / 4.0F + 0.5F);
            half.Pixels.push_back({mean.r, mean.g, mean.b});
        }
    }
    return half;
}

} // namespace ViviruZI::Rooms
