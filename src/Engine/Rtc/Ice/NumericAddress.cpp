/*
 * Formats the address part of a socket address with `inet_ntop`, without its port, and gives an
 * empty string for a family other than IPv4 or IPv6.
 */
#include "Engine/Rtc/Ice/NumericAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace ViviruZI::Engine {

std::string NumericAddress(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    // Whatever is not AF_INET is taken as IPv6 here; `inet_ntop` itself turns down an unknown
    // family.
    const void* raw = address->sa_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr)
                          : &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return inet_ntop(address->sa_family, raw, text, sizeof text) ? text : "";
}

} // namespace ViviruZI::Engine
