#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ViviruZI::Engine {

/// The application's folders on the device. Each call may throw, as a call into Android may.
class IAndroidStorage {
public:
    virtual ~IAndroidStorage() = default;

    /// Nothing while the external storage is not mounted yet.
    virtual std::optional<std::filesystem::path> ExternalFilesDir() const = 0;
    /// The internal files folder.
    virtual std::filesystem::path FilesDir() const = 0;
    /// Free space on the volume that holds `path`. Any thread may ask.
    virtual std::int64_t AvailableBytes(const std::filesystem::path& path) const = 0;
};

} // namespace ViviruZI::Engine
