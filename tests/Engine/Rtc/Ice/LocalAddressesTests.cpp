#include "Engine/Rtc/Ice/LocalAddresses.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

struct Case {
    const char* Name;
    std::vector<InterfaceAddress> Interfaces;
    std::vector<std::string> Chosen;
};

TEST(LocalAddressesTests, EveryAddressOfAnInterfaceThatIsUpButLoopbackOnlyWhenNothingElseIs)
{
    const InterfaceAddress loopback4{"lo", "127.0.0.1", true, true};
    const InterfaceAddress loopback6{"lo", "::1", true, true};
    const Case cases[] = {
        {"only loopback", {loopback4, loopback6}, {"127.0.0.1"}},
        {"nothing at all", {}, {"127.0.0.1"}},
        {"Wi-Fi with both families",
         {loopback4,
          {"wlan0", "192.168.1.20", true, false},
          loopback6,
          {"wlan0", "2001:db8:5::20", true, false},
          {"wlan0", "fe80::1c2:3ff:fe44:5566", true, false}},
         {"192.168.1.20", "2001:db8:5::20"}},
        {"IPv6 only",
         {loopback4, {"eth0", "2001:db8::2", true, false}, {"eth0", "fe80::2", true, false}},
         {"2001:db8::2"}},
        {"only a link-local address", {loopback4, {"eth0", "fe80::2", true, false}}, {"127.0.0.1"}},
        {"an interface that is down",
         {{"eth0", "10.0.0.5", false, false}, {"wlan0", "10.1.0.5", true, false}},
         {"10.1.0.5"}},
        {"every interface, a veth and a tunnel too, each address once",
         {{"eth0", "10.0.0.5", true, false},
          {"veth-call", "10.9.0.2", true, false},
          {"tun0", "100.64.0.9", true, false},
          {"eth0:1", "10.0.0.5", true, false},
          {"eth1", "fd00::2", true, false}},
         {"10.0.0.5", "10.9.0.2", "100.64.0.9", "fd00::2"}},
        {"a loopback address on another interface", {{"dummy0", "127.0.0.2", true, false}}, {"127.0.0.1"}},
        {"what is no address", {{"eth0", "", true, false}, {"eth0", "10.0.0.5%eth0", true, false}}, {"127.0.0.1"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ChooseLocalAddresses(test.Interfaces), test.Chosen) << test.Name;
}

TEST(LocalAddressesTests, TheDevicesOwnInterfacesAreListedWithLoopbackAmongThem)
{
    const auto found = ListInterfaceAddresses();
    EXPECT_TRUE(std::ranges::any_of(found, [](const InterfaceAddress& address) {
        return address.Address == "127.0.0.1" && address.Loopback && address.Up;
    }));
}

} // namespace
} // namespace ViviruZI::Engine
