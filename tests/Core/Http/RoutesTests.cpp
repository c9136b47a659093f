#include "Core/Http/Routes.h"

#include <gtest/gtest.h>

#include <string>

namespace ViviruZI {
namespace {

constexpr std::string_view Heading =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
constexpr std::string_view LocalLink = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
/// What every device that has IPv6 at all carries, with a network or without.
constexpr std::string_view Unreachable6 = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                          "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 lo\n";
constexpr std::string_view LinkLocal6 = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                                        "00000000000000000000000000000000 00000100 00000002 00000000 00000001 eth0\n";

std::string Ipv4(std::string_view routes)
{
    return std::string(Heading) + std::string(LocalLink) + std::string(routes);
}

std::string Ipv6(std::string_view routes)
{
    return std::string(LinkLocal6) + std::string(Unreachable6) + std::string(routes);
}

TEST(Routes, OnlyADefaultRouteThatIsUpAndLeadsOutCountsAsANetwork)
{
    const struct {
        const char* Case;
        std::string Ipv4Routes;
        std::string Ipv6Routes;
        bool Expected;
    } cases[] = {
        {"IPv4 default through a gateway", Ipv4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"),
         Ipv6(""), true},
        {"IPv4 default on a point-to-point link", Ipv4("ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"),
         Ipv6(""), true},
        {"IPv6 default alone", Ipv4(""),
         Ipv6("00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
              "fd000000000000000000000000000001 00000400 00000010 00000000 00000003 eth0\n"),
         true},
        {"only local links and the loopback's reject route", Ipv4(""), Ipv6(""), false},
        {"nothing readable", "", "", false},
        {"a default route that is down", Ipv4("eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"), Ipv6(""),
         false},
        {"a default that rejects", Ipv4("eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"), Ipv6(""),
         false},
        {"a default to the loopback device", Ipv4("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"),
         Ipv6(""), false},
        // Destination 0.0.0.0 with a mask is a network that happens to start there, not the way out.
        {"a zero destination with a mask", Ipv4("eth0\t00000000\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n"),
         Ipv6(""), false},
        {"an IPv6 route to ::/8 is no default", Ipv4(""),
         Ipv6("00000000000000000000000000000000 08 00000000000000000000000000000000 00 "
              "00000000000000000000000000000000 00000400 00000010 00000000 00000001 eth0\n"),
         false},
        {"a line cut short", Ipv4("eth0\t00000000\t010200C0\t0003\n"), Ipv6(""), false},
        {"flags that are no number", Ipv4("eth0\t00000000\t010200C0\tup\t0\t0\t0\t00000000\t0\t0\t0\n"), Ipv6(""),
         false},
    };
    for (const auto& [name, ipv4, ipv6, expected] : cases)
        EXPECT_EQ(HasDefaultRoute(ipv4, ipv6), expected) << name;
}

} // namespace
} // namespace ViviruZI
