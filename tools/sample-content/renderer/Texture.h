#pragma once

#include "Geometry.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ViviruZI::Rooms {

/// A picture with ever smaller copies of itself, so that distant lettering does not shimmer.
class Texture {
public:
    /// Reads a binary PPM file.
    explicit Texture(const std::filesystem::path& file);

    /// The linear colour at `uv` (from the top left), averaged over `footprint` of the picture's width.
    [[nodiscard]] Vec3 Sample(Vec2 uv, float footprint) const;

private:
    struct Level {
        int Width = 0;
        int Height = 0;
        std::vector<std::array<std::uint8_t, 3>> Pixels;

        [[nodiscard]] Vec3 At(int x, int y) const;
        [[nodiscard]] Level Halved() const;
    };

    std::vector<Level> _levels;
};

} // namespace ViviruZI::Rooms
