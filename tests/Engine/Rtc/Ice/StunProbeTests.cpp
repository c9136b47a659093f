/*
 * Checks how FirstAnsweringStunServer picks a server from a list, gives up at its time limit, ends
 * on a stop and words its reasons in PassedOver. The servers are UDP sockets on loopback: a
 * StunResponder that gives a good answer, or a CannedServer, whose thread sends back a prepared
 * message or stays silent. A StuckResolver takes the place of the real look-up where a name must
 * stay unfound.
 */
#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/StunProbe.h"
#include "Engine/Support/StuckResolver.h"
#include "Engine/Support/StunResponder.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace ViviruZI::Engine {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::IsEmpty;

/// A STUN server on loopback that answers each request with `answer` (none: nothing), under the request's
/// transaction.
class CannedServer {
public:
    explicit CannedServer(std::string answer = {}) : _answer(std::move(answer))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(_socket.Get(), reinterpret_cast<sockaddr*>(&address), length);
        getsockname(_socket.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        Url.Host = "127.0.0.1";
        Url.Port = ntohs(address.sin_port);
        // Started last, because Serve needs the bound socket.
        _serving = std::thread([this] { Serve(); });
    }

    ~CannedServer()
    {
        // Serve looks at the flag again after at most one 20 ms poll when no request comes, so the
        // join is short.
        _stop = true;
        _serving.join();
    }

    IceUrl Url;

private:
    void Serve()
    {
        while (!_stop) {
            pollfd ready{_socket.Get(), POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0)
                continue;
            char request[1500];
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            const auto got =
                recvfrom(_socket.Get(), request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // Fewer than 20 bytes hold no full STUN header, so there is no transaction to copy. A
            // silent server still reads its requests and drops them.
            if (got < 20 || _answer.empty())
                continue;
            auto answer = _answer;
            // Bytes 4 to 19 are the magic cookie and the transaction id, by which a client matches
            // an answer to its request. The change is made in a copy, so `_answer` serves the next
            // request too.
            answer.replace(4, 16, request + 4, 16);
            sendto(_socket.Get(), answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    FileDescriptor _socket{socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
    std::string _answer;
    std::atomic<bool> _stop = false;
    std::thread _serving;
};

/// A STUN message of `type` with the attributes given, each already padded; its transaction is filled in by the
/// server.
std::string Message(unsigned type, const std::string& attributes)
{
    // The length field leaves out the 20-byte header: the error case below has 20 bytes of
    // attributes, which gives 0x00 0x14.
    std::string message = {
        char(type >> 8), char(type), char(attributes.size() >> 8), char(attributes.size()), 0x21, 0x12,
        char(0xA4),      0x42};
    message.resize(20, 't');
    return message + attributes;
}

// The default port, 3478, is the one that the expected text for stun.example names.
IceUrl Named(const std::string& host, std::uint16_t port = 3478)
{
    IceUrl url;
    url.Host = host;
    url.Port = port;
    return url;
}

TEST(StunProbeTests, TheAgentIsGivenAServerThatAnswersOrNoneWhenNoneDoes)
{
    const CannedServer silent;
    const Testing::StunResponder responder;
    const auto answering = Named("127.0.0.1", responder.Port());
    // The silent server stands first in the list, so the choice has to follow the answers and not
    // the order.
    const auto chosen = FirstAnsweringStunServer({silent.Url, answering}, milliseconds(2000));
    ASSERT_TRUE(chosen.Answering);
    EXPECT_EQ(chosen.Answering->HostAndPort(), answering.HostAndPort());
    EXPECT_FALSE(FirstAnsweringStunServer({silent.Url}, milliseconds(300)).Answering);
}

TEST(StunProbeTests, ANameThatIsNeverFoundHoldsNothingUpAndIsNamed)
{
    const Testing::StuckResolver stuck;
    const Testing::StunResponder responder;
    const auto answering = Named("127.0.0.1", responder.Port());
    // The limit is a minute, so a probe that waited for the stuck name would be plain to see. The
    // -1 stands where the stop test passes a descriptor.
    const auto chosen =
        FirstAnsweringStunServer({Named("stun.example"), answering}, milliseconds(60'000), -1, stuck.Resolver());
    ASSERT_TRUE(chosen.Answering);
    EXPECT_EQ(chosen.Answering->HostAndPort(), answering.HostAndPort());
    EXPECT_EQ(stuck.Answered(), 0);

    const CannedServer silent;
    const auto none =
        FirstAnsweringStunServer({Named("stun.example"), silent.Url}, milliseconds(300), -1, stuck.Resolver());
    EXPECT_FALSE(none.Answering);
    // Exactly one line is expected: the silent server is not used either, but adds none.
    EXPECT_THAT(none.PassedOver,
                ElementsAre("the STUN server stun.example:3478 is not used: its name was not found within 300 ms"));
}

TEST(StunProbeTests, AStopEndsTheLookUpsAndTheProbeAlike)
{
    const Testing::StuckResolver stuck;
    const CannedServer silent;
    int pipe[2];
    ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
    const FileDescriptor stopRead(pipe[0]), stopWrite(pipe[1]);
    std::thread stopping([&] {
        // Once the look-up is under way, so that the stop finds it waiting.
        while (stuck.Begun() == 0)
            std::this_thread::yield();
        ASSERT_EQ(write(stopWrite.Get(), "x", 1), 1);
    });
    // The limit is an hour, so it is the stop that ends the call: a byte in the pipe makes
    // stopRead readable.
    const auto stopped = FirstAnsweringStunServer({Named("stun.example"), silent.Url}, milliseconds(60'000 * 60),
                                                  stopRead.Get(), stuck.Resolver());
    // The thread uses the resolver and the pipe by reference, so it must end before they do.
    stopping.join();
    EXPECT_FALSE(stopped.Answering);
    // A stopped call blames no server, though none had answered.
    EXPECT_THAT(stopped.PassedOver, IsEmpty());
    EXPECT_EQ(stuck.Answered(), 0);
}

TEST(StunProbeTests, AnAnswerThatGivesNoAddressIsNotTakenAndSaysWhy)
{
    // The attribute's length, 0x0f, covers 4 bytes of code and 11 letters. The zero after them
    // pads to a multiple of four and is not counted. The code is 4 hundreds and 0, thus 400.
    const std::string badRequest = std::string{0x00, 0x09, 0x00, 0x0f, 0x00, 0x00, 0x04, 0x00} + "Bad Request" + '\0';
    const std::pair<std::string, std::string> cases[] = {
        {Message(0x0111, badRequest), "it answered with an error: 400 Bad Request"},
        {Message(0x0101, ""), "its answer gives no address"},
        {Message(0x0102, ""), "its answer is not a binding response (type 0x0102)"},
    };
    for (const auto& [answer, why] : cases) {
        const CannedServer refusing(answer);
        const auto chosen = FirstAnsweringStunServer({refusing.Url}, milliseconds(300));
        EXPECT_FALSE(chosen.Answering) << why;
        EXPECT_THAT(chosen.PassedOver,
                    ElementsAre("the STUN server " + refusing.Url.HostAndPort() + " is not used: " + why));
    }
}

} // namespace
} // namespace ViviruZI::Engine
