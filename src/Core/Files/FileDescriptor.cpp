/*
 * Closes the owned descriptor and reads from it without waiting, at most 16384 bytes a call.
 */
#include "Core/Files/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace ViviruZI::inline Core {

FileDescriptor::~FileDescriptor()
{
    if (*this)
        close(_descriptor);
}

std::optional<std::string> FileDescriptor::ReadAvailable() const
{
    pollfd request{_descriptor, POLLIN, 0};
    if (poll(&request, 1, 0) <= 0)
        return std::nullopt;
    std::string bytes(16384, '\0');
    const ssize_t count = read(_descriptor, bytes.data(), bytes.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return std::nullopt;
    // Other read errors leave a count of -1, which becomes an empty text, just like the end.
    bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    return bytes;
}

} // namespace ViviruZI::inline Core
