#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace ViviruZI::Engine {

/// The standard by which a picture's luma and chroma were made from red, green and blue.
enum class ColorMatrix { Bt601, Bt709, Bt2020 };

/// One decoded picture as 8-bit Y, U and V planes, top row first. Copies share the decoder's memory.
struct VideoFrame {
    struct Plane {
        const std::uint8_t* Pixels = nullptr;
        int Width = 0;
        int Height = 0;
        int Stride = 0;
    };

    std::array<Plane, 3> Planes;
    ColorMatrix Matrix = ColorMatrix::Bt709;
    bool FullRange = false;
    std::shared_ptr<const void> Storage;

    int Width() const { return Planes[0].Width; }
    int Height() const { return Planes[0].Height; }
};

} // namespace ViviruZI::Engine
