#include "Engine/Rtc/Ice/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>

namespace ViviruZI::Engine {

namespace {

bool IsIpv6LinkLocal(const std::string& address)
{
    in6_addr parsed{};
    return inet_pton(AF_INET6, address.c_str(), &parsed) == 1 && IN6_IS_ADDR_LINKLOCAL(&parsed);
}

bool IsAddress(const std::string& address)
{
    in6_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1 || inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

bool IsLoopback(const std::string& address)
{
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

std::vector<InterfaceAddress> ListInterfaceAddresses()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    // Frees the system's list on every way out, also when push_back throws. The entries found hold
    // copies, so none points into it.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, freeifaddrs);
    std::vector<InterfaceAddress> found;
    for (const auto* entry = list; entry; entry = entry->ifa_next) {
        // An interface may have an entry without an address, and entries of other families carry
        // no IP address.
        if (!entry->ifa_addr || (entry->ifa_addr->sa_family != AF_INET && entry->ifa_addr->sa_family != AF_INET6))
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw =
            entry->ifa_addr->sa_family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr)
                : &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr;
        if (!inet_ntop(entry->ifa_addr->sa_family, raw, text, sizeof text))
            continue;
        found.push_back({entry->ifa_name ? entry->ifa_name : "", text, (entry->ifa_flags & IFF_UP) != 0,
                         (entry->ifa_flags & IFF_LOOPBACK) != 0});
    }
    return found;
}

std::vector<std::string> ChooseLocalAddresses(const std::vector<InterfaceAddress>& addresses)
{
    std::vector<std::string> chosen;
    for (const auto& address : addresses) {
        // Loopback is tested by flag and by address, as a 127.x address can sit on another
        // interface. Duplicates are found by comparing text, and the first one keeps its place.
        if (!address.Up || address.Loopback || !IsAddress(address.Address) || IsLoopback(address.Address) ||
            IsIpv6LinkLocal(address.Address) || std::ranges::find(chosen, address.Address) != chosen.end())
            continue;
        chosen.push_back(address.Address);
    }
    if (chosen.empty())
        chosen.push_back("127.0.0.1");
    return chosen;
}

} // namespace ViviruZI::Engine
