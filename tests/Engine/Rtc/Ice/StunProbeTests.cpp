#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/StunProbe.h"
#include "Engine/Support/StunResponder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ViviruZI::Engine {
namespace {

/// A STUN server on loopback that answers nothing.
class SilentServer {
public:
    SilentServer()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(_socket.Get(), reinterpret_cast<sockaddr*>(&address), length);
        getsockname(_socket.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        Url.Host = "127.0.0.1";
        Url.Port = ntohs(address.sin_port);
    }

    IceUrl Url;

private:
    FileDescriptor _socket{socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
};

TEST(StunProbeTests, TheAgentIsGivenAServerThatAnswersOrNoneWhenNoneDoes)
{
    const SilentServer silent;
    const Testing::StunResponder responder;
    IceUrl answering;
    answering.Host = "127.0.0.1";
    answering.Port = responder.Port();
    const auto chosen = FirstAnsweringStunServer({silent.Url, answering}, std::chrono::milliseconds(2000));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->HostAndPort(), answering.HostAndPort());
    EXPECT_FALSE(FirstAnsweringStunServer({silent.Url}, std::chrono::milliseconds(300)));
}

} // namespace
} // namespace ViviruZI::Engine
