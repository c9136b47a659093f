#pragma once

#include <filesystem>
#include <string_view>

namespace ViviruZI::Testing {

/// A fresh folder that goes away with everything in it.
class TempDirectory {
public:
    TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    ~TempDirectory();

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

    /// Puts a file there, with its folders, without passing the seam where operations are made to fail.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view content) const;

private:
    std::filesystem::path _path;
};

} // namespace ViviruZI::Testing
