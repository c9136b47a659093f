#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vectors.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// A picture in memory: RGBA with straight alpha, top row first. Needs no graphics context, so any thread may use it.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    /// Decodes a JPEG or a PNG, told apart by content; nothing for anything else, or for a broken file.
    static std::optional<Image> Decode(std::string_view bytes);
    /// As `Decode`; nothing too when the file cannot be read.
    static std::optional<Image> Load(const std::filesystem::path& file);

    std::string EncodePng() const;
    /// Throws `FileError`.
    void SavePng(const std::filesystem::path& file) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    PixelSize Size() const { return {_width, _height}; }

    Color32& At(int x, int y) { return Data()[Index(x, y)]; }
    const Color32& At(int x, int y) const { return Data()[Index(x, y)]; }
    std::span<Color32> Pixels() { return {Data(), Index(0, _height)}; }
    std::span<const Color32> Pixels() const { return {Data(), Index(0, _height)}; }

    /// The block whose top-left pixel is (x, y), cut down to what lies inside the picture.
    Image Cropped(int x, int y, int width, int height) const;
    Image Resized(int width, int height) const;
    void FlipVertically();

private:
    Color32* Data() { return reinterpret_cast<Color32*>(_bytes.data()); }
    const Color32* Data() const { return reinterpret_cast<const Color32*>(_bytes.data()); }
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x);
    }

    int _width = 0;
    int _height = 0;
    /// Bytes, because clearing and copying a panorama must not run a constructor for each pixel.
    std::vector<std::uint8_t> _bytes;
};

} // namespace ViviruZI::Engine
