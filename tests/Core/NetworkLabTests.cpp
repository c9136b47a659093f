#include "Core/Support/NetworkLab.h"
#include "Core/Support/TurnRelay.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

using namespace std::chrono_literals;

/// A UDP socket in one of the lab's namespaces, bound to `address` and port 4000 there.
class Endpoint {
public:
    Endpoint(const std::string& space, const std::string& address)
    {
        const NetworkLab::Inside inside(space);
        _six = address.find(':') != std::string::npos;
        _socket = socket(_six ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Room for all that a test sends at once.
        const int room = 4 << 20;
        setsockopt(_socket, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room);
        const auto [to, length] = Address(address);
        if (bind(_socket, reinterpret_cast<const sockaddr*>(&to), length) != 0)
            throw std::runtime_error("cannot bind " + address + ": " + std::strerror(errno));
    }
    Endpoint(const Endpoint&) = delete;
    ~Endpoint() { close(_socket); }

    void Send(const std::string& address, std::string_view message) const
    {
        const auto [to, length] = Address(address);
        sendto(_socket, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to), length);
    }
    /// The next datagram within `wait`, with the address that it came from; empty when none came.
    std::pair<std::string, std::string> Receive(std::chrono::milliseconds wait = 500ms) const
    {
        pollfd ready{_socket, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0)
            return {};
        char buffer[2048];
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        const auto size = recvfrom(_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        char name[INET6_ADDRSTRLEN] = {};
        if (from.ss_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6&>(from).sin6_addr, name, sizeof name);
        else
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in&>(from).sin_addr, name, sizeof name);
        return {std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(size, 0))), name};
    }
    /// How many datagrams arrive before none has for `quiet`.
    int CountUntilQuiet(std::chrono::milliseconds quiet = 500ms) const
    {
        int count = 0;
        for (int bound = 0; bound < 100'000 && !Receive(quiet).first.empty(); ++bound)
            ++count;
        return count;
    }

private:
    std::pair<sockaddr_storage, socklen_t> Address(const std::string& address) const
    {
        sockaddr_storage storage{};
        if (_six) {
            auto& six = reinterpret_cast<sockaddr_in6&>(storage);
            six.sin6_family = AF_INET6;
            six.sin6_port = htons(4000);
            inet_pton(AF_INET6, address.c_str(), &six.sin6_addr);
            return {storage, sizeof six};
        }
        auto& four = reinterpret_cast<sockaddr_in&>(storage);
        four.sin_family = AF_INET;
        four.sin_port = htons(4000);
        inet_pton(AF_INET, address.c_str(), &four.sin_addr);
        return {storage, sizeof four};
    }

    int _socket = -1;
    bool _six = false;
};

class NetworkLabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = NetworkLab::Unavailable())
            GTEST_SKIP() << *why;
    }
};

// Each family crosses the wire and the router both ways, with whole checksums (a partial one is dropped on arrival).
TEST_F(NetworkLabTest, BothFamiliesCrossBothWays)
{
    NetworkLab lab;
    for (const auto& [nearAddress, farAddress] : {std::pair{NetworkLab::NearAddress, NetworkLab::FarAddress},
                                                  std::pair{NetworkLab::NearAddress6, NetworkLab::FarAddress6}}) {
        const Endpoint near(lab.Near(), nearAddress);
        const Endpoint far(lab.Far(), farAddress);
        near.Send(farAddress, "up");
        EXPECT_EQ(far.Receive(2s), (std::pair<std::string, std::string>("up", nearAddress)));
        far.Send(nearAddress, "down");
        EXPECT_EQ(near.Receive(2s), (std::pair<std::string, std::string>("down", farAddress)));
    }
}

// Near's datagrams reach far from the router's address, and far cannot start anything towards near; without routing,
// near reaches the router's own addresses on both sides but not far.
TEST_F(NetworkLabTest, TheRouterMasqueradesOrRoutesNothing)
{
    {
        NetworkLab lab({.Between = NetworkLab::Route::Masquerade});
        const Endpoint near(lab.Near(), NetworkLab::NearAddress);
        const Endpoint far(lab.Far(), NetworkLab::FarAddress);
        far.Send(NetworkLab::NearAddress, "unasked");
        EXPECT_TRUE(near.Receive().first.empty());
        near.Send(NetworkLab::FarAddress, "out");
        const auto [message, from] = far.Receive(2s);
        EXPECT_EQ(message, "out");
        EXPECT_EQ(from, NetworkLab::RouterFarAddress);
        far.Send(from, "answer");
        EXPECT_EQ(near.Receive(2s).first, "answer");
    }
    NetworkLab lab({.Between = NetworkLab::Route::None, .Families = NetworkLab::Family::Ipv4});
    const Endpoint near(lab.Near(), NetworkLab::NearAddress);
    const Endpoint far(lab.Far(), NetworkLab::FarAddress);
    const Endpoint relay(lab.Router(), NetworkLab::RouterFarAddress);
    near.Send(NetworkLab::FarAddress, "routed");
    EXPECT_TRUE(far.Receive().first.empty());
    near.Send(NetworkLab::RouterFarAddress, "to the relay");
    EXPECT_EQ(relay.Receive(2s).first, "to the relay");
    relay.Send(NetworkLab::FarAddress, "relayed");
    EXPECT_EQ(far.Receive(2s).first, "relayed");
}

// Loss is near the chance asked for, on the way it was asked for only; a blackout stops everything for its time.
TEST_F(NetworkLabTest, LossAndBlackoutsAsAsked)
{
    NetworkLab lab({.Seed = 7});
    const Endpoint near(lab.Near(), NetworkLab::NearAddress);
    const Endpoint far(lab.Far(), NetworkLab::FarAddress);
    lab.Impair("up", "loss=0.2");
    for (int i = 0; i < 1000; ++i) {
        near.Send(NetworkLab::FarAddress, "voice");
        far.Send(NetworkLab::NearAddress, "voice");
        if (i % 50 == 0)
            usleep(2'000);
    }
    const int up = far.CountUntilQuiet();
    const int down = near.CountUntilQuiet();
    EXPECT_GT(up, 740);
    EXPECT_LT(up, 860);
    EXPECT_EQ(down, 1000);
    const auto counts = lab.Counts();
    EXPECT_GE(counts["up"]["lost"].AsInt(), 1000 - up) << counts.Dump();

    lab.Impair("up", "loss=0");
    lab.Blackout(600);
    near.Send(NetworkLab::FarAddress, "in the dark");
    EXPECT_TRUE(far.Receive(300ms).first.empty());
    usleep(400'000);
    near.Send(NetworkLab::FarAddress, "after");
    EXPECT_EQ(far.Receive(2s).first, "after");
}

// Delay holds a datagram, so that one sent after it without the delay overtakes it; jitter spreads them, and with the
// order kept none overtakes another (with it free, some do); a drop rule takes only the large one, or only the RTP of
// one payload type (its marker bit aside).
TEST_F(NetworkLabTest, DelayJitterOrderAndASingleLargeDrop)
{
    NetworkLab lab;
    const Endpoint near(lab.Near(), NetworkLab::NearAddress6);
    const Endpoint far(lab.Far(), NetworkLab::FarAddress6);
    // Neighbour discovery first, so that nothing the kernel holds back waits on a delayed solicitation.
    far.Send(NetworkLab::NearAddress6, "first");
    ASSERT_EQ(near.Receive(2s).first, "first");
    // The held one is due long after the wire has taken the new conditions and the one sent after it.
    lab.Impair("down", "delay=1500 order=keep");
    far.Send(NetworkLab::NearAddress6, "held");
    lab.Impair("down", "delay=0 order=any");
    far.Send(NetworkLab::NearAddress6, "sent after");
    EXPECT_EQ(near.Receive(2s).first, "sent after");
    EXPECT_EQ(near.Receive(3s).first, "held");
    // The wire counts the held one as behind a later one; from here, what the rest reorders.
    const auto before = lab.Counts()["down"]["reordered"].AsInt();
    EXPECT_GE(before, 1);
    const auto reordered = [&] { return lab.Counts()["down"]["reordered"].AsInt() - before; };

    lab.Impair("down", "delay=150 jitter=60 order=keep");
    for (int i = 0; i < 50; ++i)
        far.Send(NetworkLab::NearAddress6, std::to_string(i));
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) {
        const auto [message, _] = near.Receive(2s);
        ASSERT_FALSE(message.empty()) << "datagram " << i << " lost";
        order.push_back(std::stoi(message));
    }
    EXPECT_TRUE(std::ranges::is_sorted(order));
    EXPECT_EQ(reordered(), 0);

    // With the order free, some overtake others, and the wire counts each one that arrived behind a later one.
    lab.Impair("down", "delay=20 jitter=15 order=any");
    for (int i = 0; i < 50; ++i) {
        far.Send(NetworkLab::NearAddress6, std::to_string(i));
        usleep(1'000);
    }
    int behind = 0;
    for (int i = 0, latest = -1; i < 50; ++i) {
        const auto [message, _] = near.Receive(2s);
        ASSERT_FALSE(message.empty()) << "datagram " << i << " lost";
        behind += std::stoi(message) < latest;
        latest = std::max(latest, std::stoi(message));
    }
    EXPECT_GT(behind, 0);
    // Neighbour discovery crosses the wire too, and may be among them.
    EXPECT_GE(reordered(), behind);
    EXPECT_LE(reordered(), behind + 2);

    lab.Impair("down", "delay=0 jitter=0 drop=1:1000");
    far.Send(NetworkLab::NearAddress6, "small");
    far.Send(NetworkLab::NearAddress6, std::string(1200, 'v'));
    far.Send(NetworkLab::NearAddress6, std::string(1200, 'w'));
    EXPECT_EQ(near.Receive(2s).first, "small");
    EXPECT_EQ(near.Receive(2s).first, std::string(1200, 'w'));

    // By payload type: RTP version 2, and the type in the second byte's lower seven bits.
    const auto rtp = [](int type, char fill) {
        return std::string{'\x80', static_cast<char>(type)} + std::string(10, fill);
    };
    lab.Impair("down", "drop=1:0:96");
    far.Send(NetworkLab::NearAddress6, rtp(111, 'a'));
    far.Send(NetworkLab::NearAddress6, rtp(96 | 0x80, 'b'));
    far.Send(NetworkLab::NearAddress6, rtp(96, 'c'));
    EXPECT_EQ(near.Receive(2s).first, rtp(111, 'a'));
    EXPECT_EQ(near.Receive(2s).first, rtp(96, 'c'));
}

TEST_F(NetworkLabTest, WordsTheWireCannotReadAreRefused)
{
    NetworkLab lab;
    EXPECT_THROW(lab.Impair("up", "loss=2"), std::runtime_error);
    EXPECT_THROW(lab.Impair("up", "latency=5"), std::runtime_error);
    EXPECT_THROW(lab.Impair("up", "drop=1:0:200"), std::runtime_error);
    EXPECT_THROW(lab.Impair("sideways", "loss=0"), std::invalid_argument);
}

// The relay allocates for its user over UDP, TCP and TLS, and refuses a wrong password: coturn's own client asks it
// from near, across the wire.
TEST_F(NetworkLabTest, TheRelayAllocatesForItsUserOnly)
{
    if (const auto why = TurnRelay::Unavailable())
        GTEST_SKIP() << *why;
    NetworkLab lab;
    const TurnRelay plain(lab);
    const TurnRelay secure(lab, {.Listen = TurnRelay::Listeners::TlsOnly});
    const auto allocate = [&](std::vector<std::string> how, const std::string& password,
                              std::chrono::milliseconds wait = std::chrono::seconds(15)) {
        std::vector<std::string> command{"turnutils_uclient", "-y", "-n",    "1", "-m", "1", "-u",
                                         "trainee",           "-w", password};
        command.insert(command.end(), how.begin(), how.end());
        command.push_back(NetworkLab::RouterNearAddress);
        try {
            return LabProcess::Run(lab.Near(), command, wait);
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
    };
    for (const auto& how :
         {std::vector<std::string>{}, {"-t"}, {"-t", "-S", "-p", std::to_string(TurnRelay::TlsPort)}}) {
        const auto said = allocate(how, "relay-password");
        EXPECT_NE(said.find("Total lost packets 0"), std::string::npos) << said;
    }
    const auto refused = allocate({}, "wrong", std::chrono::seconds(4));
    EXPECT_EQ(refused.find("Total lost packets 0"), std::string::npos);
    EXPECT_NE(plain.Log().find("user trainee credentials are incorrect"), std::string::npos);
}

} // namespace
} // namespace ViviruZI::Testing
