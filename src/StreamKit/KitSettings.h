#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ViviruZI::StreamKit {

/// What the kit reads once, as its manager is made.
struct KitSettings {
    /// The streaming service's root, such as "https://stream.example/stream".
    std::string ServiceUrl;
    int Width = 1280;
    int Height = 720;
    int FramesPerSecond = 30;
    int BitrateKbps = 2500;

    /// Throws `JsonError` or `FileError`.
    static KitSettings Load(const std::filesystem::path& file);
};

} // namespace ViviruZI::StreamKit
