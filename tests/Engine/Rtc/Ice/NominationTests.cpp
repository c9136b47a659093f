#include "Core/Files/FileDescriptor.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Rtc/Ice/LocalAddresses.h"
#include "Engine/Rtc/PeerConnection.h"
#include "Engine/Support/Negotiation.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>

namespace ViviruZI::Engine {
namespace {

using Testing::TestLoop;

constexpr unsigned BindingRequest = 0x0001;
constexpr unsigned UseCandidate = 0x0025;

unsigned Read16(const unsigned char* at)
{
    return (unsigned(at[0]) << 8) | at[1];
}

/// The attribute types of a STUN message, in order.
std::vector<unsigned> AttributesOf(const unsigned char* message, std::size_t length)
{
    std::vector<unsigned> types;
    for (std::size_t at = 20; at + 4 <= length;) {
        types.push_back(Read16(message + at));
        at += 4 + ((Read16(message + at + 2) + 3) & ~std::size_t(3));
    }
    return types;
}

/// A far end's host candidate that never answers: a UDP socket on one of the device's own addresses, which the
/// caller's agent can send to from its host candidates.
struct SilentCandidate {
    FileDescriptor Socket;
    std::string Address;
    std::uint16_t Port = 0;

    SilentCandidate()
    {
        const auto addresses = ChooseLocalAddresses(ListInterfaceAddresses());
        const auto ipv4 = std::ranges::find_if(
            addresses, [](const std::string& address) { return address.find(':') == std::string::npos; });
        if (ipv4 == addresses.end())
            return;
        Address = *ipv4;
        Socket = FileDescriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        inet_pton(AF_INET, Address.c_str(), &bound.sin_addr);
        socklen_t length = sizeof bound;
        bind(Socket.Get(), reinterpret_cast<sockaddr*>(&bound), length);
        getsockname(Socket.Get(), reinterpret_cast<sockaddr*>(&bound), &length);
        Port = ntohs(bound.sin_port);
    }

    std::string Candidate() const
    {
        return "candidate:1 1 UDP 2130706431 " + Address + " " + std::to_string(Port) + " typ host";
    }

    /// The attributes of the first connectivity check that comes, if one comes while the loop runs for 5 s.
    std::optional<std::vector<unsigned>> FirstCheck(TestLoop& loop) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            loop.RunUntil([] { return true; });
            pollfd wait{Socket.Get(), POLLIN, 0};
            if (poll(&wait, 1, 20) <= 0)
                continue;
            unsigned char message[1500];
            const auto got = recv(Socket.Get(), message, sizeof message, 0);
            if (got >= 20 && Read16(message) == BindingRequest)
                return AttributesOf(message, static_cast<std::size_t>(got));
        }
        return std::nullopt;
    }
};

/// The caller, as the controlling side, nominates with the very check that finds a pair working: a relayed pair,
/// which works long before the far end's own addresses have failed, then carries the call at once rather than after
/// every check of those has run out.
TEST(NominationTests, TheCallersFirstCheckNominatesItsPair)
{
    const SilentCandidate far;
    if (far.Address.empty())
        GTEST_SKIP() << "the device has no IPv4 address to send checks to";
    TestLoop loop;
    auto caller = PeerConnection::Create({});
    auto callee = PeerConnection::Create({});
    caller->CreateDataChannel("session", true);
    Testing::Negotiate(loop, *caller, *callee);
    caller->AddRemoteCandidate({far.Candidate(), std::nullopt, 0});

    const auto check = far.FirstCheck(loop);
    ASSERT_TRUE(check.has_value()) << "no check came to " << far.Candidate();
    EXPECT_THAT(*check, testing::Contains(UseCandidate));
}

} // namespace
} // namespace ViviruZI::Engine
