/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it in the
 * destructor.
 */
#include "Core/Support/TempDirectory.h"

#include <cstdlib>
#include <fstream>

namespace ViviruZI::Testing {

TempDirectory::TempDirectory()
{
    auto pattern = (std::filesystem::temp_directory_path() / "nuvaro-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), pattern);
    _path = pattern;
}

TempDirectory::~TempDirectory()
{
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempDirectory::Write(const std::filesystem::path& name, std::string_view content) const
{
    const auto file = _path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

} // namespace ViviruZI::Testing
