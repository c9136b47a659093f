#include "Engine/Rtc/Ice/IceUrl.h"
#include "Engine/Rtc/RtcTypes.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

/// What the media stack is given for each address a service may hand out, with the credentials of a TURN REST
/// service (a user name "expiry:user") and a password that holds every character that a URI gives a meaning to.
TEST(IceUrlTests, EachAddressReachesTheStackWithItsPortTransportAndCredentialsWhole)
{
    const char* user = "1767225600:trainee";
    const char* password = "p@ss/w%rd:+ ?#";
    const std::pair<const char*, const char*> cases[] = {
        {"stun:stun.example.net", "stun://stun.example.net:3478"},
        {"stun:192.0.2.7:19302", "stun://192.0.2.7:19302"},
        {"STUN:[2001:db8::7]", "stun://[2001:db8::7]:3478"},
        {"turn:relay.example.net", "turn://1767225600%3Atrainee:p%40ss%2Fw%25rd%3A%2B%20%3F%23@relay.example.net:3478?"
                                   "transport=udp"},
        {"turn:relay.example.net:80?transport=tcp", "turn://1767225600%3Atrainee:p%40ss%2Fw%25rd%3A%2B%20%3F%23@"
                                                    "relay.example.net:80?transport=tcp"},
        {"turn:[2001:db8::1]:3479?transport=UDP", "turn://1767225600%3Atrainee:p%40ss%2Fw%25rd%3A%2B%20%3F%23@"
                                                  "[2001:db8::1]:3479?transport=udp"},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(IceUrl::Parse(url).StackUri(user, password), expected) << url;
}

TEST(IceUrlTests, SecureAddressesAreTlsOnTheirOwnPortAndNeverGoToTheStackAsTheyAre)
{
    const auto relay = IceUrl::Parse("turns:relay.example.net");
    EXPECT_TRUE(relay.Secure);
    EXPECT_EQ(relay.Port, 5349);
    EXPECT_EQ(relay.Over, IceUrl::Transport::Tcp);
    EXPECT_EQ(IceUrl::Parse("turns:[2001:db8::1]:443?transport=tcp").HostAndPort(), "[2001:db8::1]:443");
    EXPECT_THROW(relay.StackUri("user", "password"), RtcError);
}

TEST(IceUrlTests, WhatCannotBeUsedIsRefusedWithItsReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://relay.example.net", "it is neither stun:, stuns:, turn: nor turns:"},
        {"relay.example.net", "it is neither stun:, stuns:, turn: nor turns:"},
        {"turn:", "it names no host"},
        {"turn::3478", "it names no host"},
        {"turn:relay.example.net:0", "'0' is no port"},
        {"turn:relay.example.net:70000", "'70000' is no port"},
        {"turn:relay.example.net:", "'' is no port"},
        {"turn:relay.example.net?transport=sctp", "its transport 'sctp' is neither udp nor tcp"},
        {"turns:relay.example.net?transport=udp", "TURN over DTLS is not supported"},
        {"stun:stun.example.net?transport=udp", "a STUN address takes no parameters"},
        {"turn:user:password@relay.example.net", "it is not of the form host:port"},
        {"turn://relay.example.net", "it is not of the form host:port"},
        {"turn:2001:db8::1", "an IPv6 address goes in brackets"},
        {"turn:[2001:db8::1", "its IPv6 address is not closed with ']'"},
        {"turn:[relay.example.net]", "'relay.example.net' is no IPv6 address"},
    };
    for (const auto& [url, reason] : cases) {
        try {
            IceUrl::Parse(url);
            ADD_FAILURE() << url << " was taken";
        } catch (const RtcError& error) {
            EXPECT_STREQ(error.what(), reason) << url;
        }
    }
}

} // namespace
} // namespace ViviruZI::Engine
