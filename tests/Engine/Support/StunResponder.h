#pragma once

#include "Core/Files/FileDescriptor.h"

#include <cstdint>
#include <string>
#include <thread>

namespace ViviruZI::Testing {

/// A STUN server on UDP that answers each binding request with the address it came from (XOR-MAPPED-ADDRESS, RFC 8489
/// §14.2), IPv4 only. It is made in the network namespace of the thread that makes it.
class StunResponder {
public:
    /// Port 0 picks a free one.
    explicit StunResponder(const std::string& address = "127.0.0.1", std::uint16_t port = 0);
    StunResponder(const StunResponder&) = delete;
    StunResponder& operator=(const StunResponder&) = delete;
    ~StunResponder();

    std::uint16_t Port() const { return _port; }

private:
    void Serve();

    FileDescriptor _socket;
    std::uint16_t _port = 0;
    std::thread _serving;
};

} // namespace ViviruZI::Testing
