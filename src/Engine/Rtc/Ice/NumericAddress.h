#pragma once

#include <string>

struct sockaddr;

namespace ViviruZI::Engine {

/// The numeric address of a socket address, IPv6 without brackets.
std::string NumericAddress(const sockaddr* address);

} // namespace ViviruZI::Engine
