/*
 * Checks the one-line summary of the servers and candidates tried for a connection. Entries are
 * added one at a time or from a whole session description, and Describe() then lists them in order
 * with a count for each side.
 */
#include "AiConversation/Call/IceTried.h"

#include <gtest/gtest.h>

namespace ViviruZI::AiConversation {
namespace {

TEST(IceTried, NamesEachCandidateByItsProtocolKindAndAddressOnce)
{
    IceTried tried;
    tried.Server("stun:stun.example.net:3478");
    // The user name and password must not reach the summary; the scheme, host, port and transport
    // do.
    tried.Server("turns:trainee:secret@relay.example.net:5349?transport=tcp");
    tried.Ours("candidate:1 1 UDP 2015363327 10.0.0.2 50000 typ host");
    tried.Ours("candidate:1 1 UDP 2015363327 10.0.0.2 50000 typ host");
    tried.Ours("candidate:2 1 UDP 2015363327 2001:db8::2 50002 typ host");
    tried.Ours("candidate:3 1 UDP 16777215 203.0.113.9 61000 typ relay raddr 0.0.0.0 rport 0");
    tried.TheirsIn("v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"
                   "a=candidate:9 1 udp 2130706431 198.51.100.4 40000 typ host\r\na=mid:0\r\n");
    tried.Theirs("candidate:8 1 tcp 1518280447 198.51.100.4 9 typ host tcptype active");
    // Text that cannot be read as a candidate is kept word for word and still counted, which makes
    // the far end's count 3.
    tried.Theirs("not a candidate");

    EXPECT_EQ(tried.Describe(),
              "servers stun:stun.example.net:3478, turns:relay.example.net:5349?transport=tcp; ours (3): udp host "
              "10.0.0.2:50000, udp host [2001:db8::2]:50002, udp relay 203.0.113.9:61000; the far end's (3): udp host "
              "198.51.100.4:40000, tcp host 198.51.100.4:9, not a candidate");
}

TEST(IceTried, SaysWhatThereWasNoneOfAndCountsWhatIsTooManyToList)
{
    EXPECT_EQ(IceTried().Describe(), "servers none; ours (0): none; the far end's (0): none");
    IceTried tried;
    // Fourteen different ports make fourteen entries: twelve are listed and the other two only
    // counted.
    for (int port = 1; port <= 14; ++port)
        tried.Ours("candidate:1 1 UDP 1 10.0.0.2 " + std::to_string(port) + " typ host");
    EXPECT_NE(tried.Describe().find("10.0.0.2:12 and 2 more;"), std::string::npos) << tried.Describe();
}

} // namespace
} // namespace ViviruZI::AiConversation
