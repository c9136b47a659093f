#pragma once

#include <optional>
#include <vector>

namespace ViviruZI::Engine {
class Image;
}

namespace ViviruZI::Utils {

/// Which parts of a picture are not transparent, on a coarse grid.
class AlphaHitMask {
public:
    static constexpr int MaxResolution = 256;

    /// Nothing for a picture without pixels.
    static std::optional<AlphaHitMask> Build(const Engine::Image& image);

    /// `u` runs from the left and `v` from the top. False outside the picture.
    bool IsOpaqueAtNormalized(float u, float v) const;
    bool IsEmpty() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<bool> _cells;
};

} // namespace ViviruZI::Utils
