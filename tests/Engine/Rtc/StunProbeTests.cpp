/*
 * Tries the search for the first answering STUN server on real UDP sockets of the loopback
 * interface: one is served by a thread, the other is bound but never read. Each server binds in
 * its constructor and leaves its address in Url, so the probe can be pointed at it as soon as it
 * is made.
 */
#include "Engine/Rtc/OwnedSocket.h"
#include "Engine/Rtc/StunProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <thread>

namespace ViviruZI::Engine {
namespace {

/// A STUN server on 127.0.0.1 that answers every binding request with a success, or one that answers nothing.
class StunServer {
public:
    explicit StunServer(bool answers)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(_socket.Get(), reinterpret_cast<sockaddr*>(&address), length);
        // The port was left at 0, so the kernel picks a free one in bind, and only getsockname
        // tells which.
        getsockname(_socket.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        Url.Host = "127.0.0.1";
        Url.Port = ntohs(address.sin_port);
        if (answers)
            _serving = std::thread([this] { Serve(); });
    }

    ~StunServer()
    {
        // Wakes the thread blocked in recvfrom, which then gets fewer than 20 bytes and returns.
        // Without it the join would wait for ever.
        shutdown(_socket.Get(), SHUT_RDWR);
        if (_serving.joinable())
            _serving.join();
    }

    IceUrl Url;

private:
    void Serve()
    {
        unsigned char message[1500];
        sockaddr_storage peer{};
        // recvfrom overwrites length with the size of the peer's address, so it is set back to the
        // full buffer before each call.
        for (socklen_t length = sizeof peer;; length = sizeof peer) {
            const auto got =
                recvfrom(_socket.Get(), message, sizeof message, 0, reinterpret_cast<sockaddr*>(&peer), &length);
            if (got < 20)
                return;
            // Type 0x0101 is a binding success. The transaction ID in bytes 8 to 19 goes back as
            // it came, which ties the answer to its request.
            message[0] = 0x01;
            message[1] = 0x01;
            sendto(_socket.Get(), message, 20, 0, reinterpret_cast<sockaddr*>(&peer), length);
        }
    }

    OwnedSocket _socket{socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    std::thread _serving;
};

TEST(StunProbeTests, TheAgentIsGivenAServerThatAnswersOrNoneWhenNoneDoes)
{
    StunServer silent(false);
    StunServer answering(true);
    const auto chosen = FirstAnsweringStunServer({silent.Url, answering.Url}, std::chrono::milliseconds(2000));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->HostAndPort(), answering.Url.HostAndPort());
    EXPECT_FALSE(FirstAnsweringStunServer({silent.Url}, std::chrono::milliseconds(300)));
}

} // namespace
} // namespace ViviruZI::Engine
