#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ViviruZI::inline Core {

/// Owns a file descriptor or a socket, or nothing when given a negative one.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : _descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept
    {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }
    ~FileDescriptor();

    int Get() const { return _descriptor; }
    explicit operator bool() const { return _descriptor >= 0; }

    /// What can be read without waiting: nothing when there is none yet, and an empty text at the end.
    std::optional<std::string> ReadAvailable() const;

private:
    int _descriptor;
};

} // namespace ViviruZI::inline Core
