#pragma once

#include <string>
#include <utility>

struct sockaddr;

namespace ViviruZI::Engine {

/// Owns a socket, or nothing when given a negative descriptor.
class OwnedSocket {
public:
    explicit OwnedSocket(int descriptor = -1) : _descriptor(descriptor) {}
    OwnedSocket(OwnedSocket&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    OwnedSocket& operator=(OwnedSocket other) noexcept
    {
        std::swap(_descriptor, other._descriptor);
        return *this;
    }
    ~OwnedSocket();

    int Get() const { return _descriptor; }
    explicit operator bool() const { return _descriptor >= 0; }

private:
    int _descriptor;
};

/// The numeric address of a socket address, IPv6 without brackets.
std::string NumericAddress(const sockaddr* address);

} // namespace ViviruZI::Engine
