#pragma once

#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// One address of one of the device's network interfaces.
struct InterfaceAddress {
    std::string Interface;
    /// Numeric, IPv4 or IPv6, without a zone.
    std::string Address;
    /// The interface is up. Whether it has its link yet is not asked: one that is still coming up (a cable just
    /// plugged in, Wi-Fi still joining) is one the far end may reach by the time it checks.
    bool Up = false;
    bool Loopback = false;
};

/// Every address of the device's interfaces, in the system's order.
std::vector<InterfaceAddress> ListInterfaceAddresses();

/// The addresses that a call gathers its host candidates on: every address of every interface that is up, IPv4 and
/// IPv6, but loopback and IPv6 link-local ones (whose zone a candidate cannot carry), each once. When nothing but
/// loopback is up, 127.0.0.1: two ends on one machine still reach each other.
std::vector<std::string> ChooseLocalAddresses(const std::vector<InterfaceAddress>& addresses);

} // namespace ViviruZI::Engine
