#include "Core/Files/FileDescriptor.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Rtc/Ice/LocalAddresses.h"
#include "Engine/Rtc/PeerConnection.h"

#include <gmock/gmock.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace ViviruZI::Engine {
namespace {

using Testing::TestLoop;
using Bytes = std::vector<unsigned char>;

constexpr const char* Realm = "nuvaro.test";

unsigned Read16(const unsigned char* at)
{
    return (unsigned(at[0]) << 8) | at[1];
}

void Append16(Bytes& bytes, unsigned value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

void AppendAttribute(Bytes& bytes, unsigned type, std::string_view value)
{
    Append16(bytes, type);
    Append16(bytes, static_cast<unsigned>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    while (bytes.size() % 4)
        bytes.push_back(0);
}

/// A TURN relay on loopback that asks for the credentials and refuses every allocation made with them (401), having
/// kept the user name it was given and checked the message's integrity with the password it expects (RFC 8489
/// §14.5: HMAC-SHA1 keyed with MD5 of "user:realm:password").
class RefusingRelay {
public:
    RefusingRelay(bool tcp, const std::string& host, std::string password) : _tcp(tcp), _password(std::move(password))
    {
        _socket = FileDescriptor(socket(AF_INET, (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, host.c_str(), &address.sin_addr);
        socklen_t length = sizeof address;
        bind(_socket.Get(), reinterpret_cast<sockaddr*>(&address), length);
        if (tcp)
            listen(_socket.Get(), 8);
        getsockname(_socket.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        _serving = std::thread([this] { Serve(); });
    }

    ~RefusingRelay()
    {
        _stop = true;
        _serving.join();
    }

    std::uint16_t Port = 0;

    /// The user names of the allocations that carried one, and whether each one's integrity held.
    std::vector<std::pair<std::string, bool>> Attempts()
    {
        std::lock_guard lock(_lock);
        return _attempts;
    }

private:
    void Serve()
    {
        std::vector<FileDescriptor> clients;
        while (!_stop) {
            std::vector<pollfd> waits{{_socket.Get(), POLLIN, 0}};
            for (const auto& client : clients)
                waits.push_back({client.Get(), POLLIN, 0});
            if (poll(waits.data(), waits.size(), 50) <= 0)
                continue;
            if (_tcp && waits[0].revents) {
                clients.emplace_back(accept4(_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
                continue;
            }
            for (std::size_t at = 0; at < waits.size(); ++at) {
                if (!waits[at].revents)
                    continue;
                const int from = waits[at].fd;
                unsigned char buffer[2048];
                sockaddr_storage peer{};
                socklen_t length = sizeof peer;
                // Over TCP a request comes whole, as the agent writes each in one go.
                const auto got = recvfrom(from, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&peer), &length);
                if (got < 20)
                    continue;
                const auto reply = Answer(buffer, static_cast<std::size_t>(got));
                if (!reply.empty())
                    sendto(from, reply.data(), reply.size(), MSG_NOSIGNAL,
                           _tcp ? nullptr : reinterpret_cast<sockaddr*>(&peer), _tcp ? 0 : length);
            }
        }
    }

    Bytes Answer(const unsigned char* message, std::size_t length)
    {
        if (Read16(message) != 0x0003)
            return {};
        std::optional<std::string> user;
        bool intact = false;
        for (std::size_t at = 20; at + 4 <= length;) {
            const auto type = Read16(message + at);
            const auto size = Read16(message + at + 2);
            if (at + 4 + size > length)
                break;
            if (type == 0x0006)
                user.emplace(reinterpret_cast<const char*>(message + at + 4), size);
            if (type == 0x0008 && user && size == 20)
                intact = Intact(message, at, *user);
            at += 4 + ((size + 3) & ~std::size_t(3));
        }
        if (user) {
            std::lock_guard lock(_lock);
            _attempts.emplace_back(*user, intact);
        }
        Bytes reply;
        Append16(reply, 0x0113);
        Append16(reply, 0);
        reply.insert(reply.end(), message + 4, message + 20);
        AppendAttribute(reply, 0x0009, std::string{0, 0, 4, 1} + "Unauthorized");
        AppendAttribute(reply, 0x0014, Realm);
        AppendAttribute(reply, 0x0015, "nonce-1");
        reply[2] = static_cast<unsigned char>((reply.size() - 20) >> 8);
        reply[3] = static_cast<unsigned char>(reply.size() - 20);
        return reply;
    }

    bool Intact(const unsigned char* message, std::size_t integrityAt, const std::string& user) const
    {
        const auto keyText = user + ":" + Realm + ":" + _password;
        unsigned char key[16];
        unsigned keyLength = 0;
        EVP_Digest(keyText.data(), keyText.size(), key, &keyLength, EVP_md5(), nullptr);
        Bytes signed_(message, message + integrityAt);
        const auto length = integrityAt + 24 - 20;
        signed_[2] = static_cast<unsigned char>(length >> 8);
        signed_[3] = static_cast<unsigned char>(length);
        unsigned char mac[20];
        unsigned macLength = 0;
        HMAC(EVP_sha1(), key, static_cast<int>(keyLength), signed_.data(), signed_.size(), mac, &macLength);
        return std::memcmp(mac, message + integrityAt + 4, 20) == 0;
    }

    bool _tcp;
    std::string _password;
    FileDescriptor _socket;
    std::atomic<bool> _stop = false;
    std::thread _serving;
    std::mutex _lock;
    std::vector<std::pair<std::string, bool>> _attempts; // guarded by _lock
};

/// One peer that offers and gathers; what it found, once the agent has had time to reach its servers.
struct Gathering {
    TestLoop Loop;
    std::shared_ptr<PeerConnection> Peer;
    std::string Offer;
    std::vector<std::string> Candidates;
    /// The section that each candidate named, as mid and line.
    std::vector<std::pair<std::optional<std::string>, std::optional<int>>> Sections;
    Subscriptions Wiring;

    explicit Gathering(const std::vector<IceServer>& servers) : Peer(PeerConnection::Create(servers))
    {
        Wiring += Peer->LocalCandidate.Subscribe([this](IceCandidate candidate) {
            Candidates.push_back(candidate.Candidate);
            Sections.emplace_back(candidate.SdpMid, candidate.SdpMLineIndex);
        });
        Peer->CreateDataChannel("session", true);
        Offer = Loop.Await(Peer->CreateOffer());
        Loop.Await(Peer->SetLocalDescription(SdpType::Offer, Offer));
    }

    /// Runs the loop until the condition holds, for at most 10 s.
    template <typename Condition>
    bool RunUntil(Condition condition)
    {
        for (int round = 0; round < 500 && !condition(); ++round) {
            Loop.RunUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return condition();
    }
};

TEST(IceGatheringTests, HostCandidatesAreOfferedOnEveryAddressOfTheDeviceAndLoopbackOnlyWithoutOne)
{
    const auto addresses = ChooseLocalAddresses(ListInterfaceAddresses());
    Gathering gathering({});
    EXPECT_TRUE(gathering.RunUntil([&] { return gathering.Candidates.size() >= addresses.size(); }));
    for (const auto& address : addresses)
        EXPECT_THAT(gathering.Candidates, testing::Contains(testing::HasSubstr(" " + address + " "))) << address;
    if (addresses != std::vector<std::string>{"127.0.0.1"})
        EXPECT_THAT(gathering.Candidates, testing::Not(testing::Contains(testing::HasSubstr(" 127.0.0.1 "))));
    // Each names its section by line and by the offer's mid for it: some far ends take a candidate by its mid alone.
    const auto midAt = gathering.Offer.find("a=mid:") + 6;
    const auto mid = gathering.Offer.substr(midAt, gathering.Offer.find_first_of("\r\n", midAt) - midAt);
    for (const auto& section : gathering.Sections)
        EXPECT_EQ(section, (std::pair<std::optional<std::string>, std::optional<int>>(mid, 0)));
}

/// What TURN REST services hand out: a user name "expiry:user", and a password with characters that a URI gives a
/// meaning to. Both reach the relay whole, over UDP and over TCP; a relay that refuses them is named.
TEST(IceGatheringTests, TurnCredentialsReachTheRelayWholeAndARefusalIsNamed)
{
    const std::string user = "1767225600:trainee";
    const std::string password = "p@ss/w%rd:+ ?#";
    // The agent sends to a UDP relay only through the interface of the address it sends from, which a relay on
    // loopback is not on: this one listens on an address of the device's own.
    const auto addresses = ChooseLocalAddresses(ListInterfaceAddresses());
    const auto ipv4 = std::ranges::find_if(
        addresses, [](const std::string& address) { return address.find(':') == std::string::npos; });
    if (ipv4 == addresses.end())
        GTEST_SKIP() << "the device has no IPv4 address for the relay to listen on";
    const auto host = *ipv4;
    for (const bool tcp : {false, true}) {
        RefusingRelay relay(tcp, host, password);
        const auto url = "turn:" + host + ":" + std::to_string(relay.Port) + (tcp ? "?transport=tcp" : "");
        Gathering gathering({{{url, "turn:relay.invalid?transport=sctp"}, user, password}});
        EXPECT_TRUE(gathering.RunUntil([&] { return !relay.Attempts().empty(); })) << url;
        for (const auto& [name, intact] : relay.Attempts()) {
            EXPECT_EQ(name, user) << url;
            EXPECT_TRUE(intact) << url;
        }
        const auto refusal = tcp ? "the TURN relay " + url + " refused the allocation: 401 Unauthorized"
                                 : "no TURN relay over UDP gave a relayed address (" + url +
                                       "): each refused the allocation or did not answer";
        const auto problems = [&] { return gathering.Peer->IceProblems(); };
        EXPECT_TRUE(gathering.RunUntil([&] { return std::ranges::count(problems(), refusal) == 1; })) << url;
        EXPECT_THAT(problems(), testing::Contains("the ICE server 'turn:relay.invalid?transport=sctp' is not used: its "
                                                  "transport 'sctp' is neither udp nor tcp"));
    }
}

} // namespace
} // namespace ViviruZI::Engine
