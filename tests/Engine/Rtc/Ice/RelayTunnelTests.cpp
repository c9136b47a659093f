#include "Core/Support/LocalPlatform.h"
#include "Engine/Rtc/Ice/RelayTunnel.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <optional>

namespace ViviruZI::Engine {
namespace {

/// The relay's answers to an allocation: the challenge for the credentials, then the allocation.
const std::string Answers = [] {
    std::string challenge = {0x01, 0x13, 0x00, 0x10, 0x21, 0x12, char(0xA4), 0x42};
    challenge.resize(20, 'c');
    challenge += std::string{0x00, 0x09, 0x00, 0x0c, 0x00, 0x00, 0x04, 0x01} + "Unau";
    challenge += "thor";
    std::string allocated = {0x01, 0x03, 0x00, 0x00, 0x21, 0x12, char(0xA4), 0x42};
    allocated.resize(20, 'a');
    return challenge + allocated;
}();

/// A relay on 127.0.0.1 that speaks TLS with the certificate of a folder that scripts/local-ca made, or plain TCP:
/// it takes one connection, reads what comes, and answers it with `Answers`.
class FakeRelay {
public:
    explicit FakeRelay(std::optional<std::filesystem::path> certificates)
    {
        if (certificates) {
            _tls = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate_chain_file(_tls, (*certificates / "localhost.pem").c_str());
            SSL_CTX_use_PrivateKey_file(_tls, (*certificates / "localhost-key.pem").c_str(), SSL_FILETYPE_PEM);
        }
        _listener = FileDescriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(_listener.Get(), reinterpret_cast<sockaddr*>(&address), length), 0);
        listen(_listener.Get(), 4);
        getsockname(_listener.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        _serving = std::thread([this] { Serve(); });
    }

    ~FakeRelay()
    {
        shutdown(_listener.Get(), SHUT_RDWR);
        _serving.join();
        SSL_CTX_free(_tls);
    }

    std::uint16_t Port = 0;
    /// What came from the far side of the tunnel.
    std::string Heard;

private:
    void Serve()
    {
        FileDescriptor client(accept4(_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client)
            return;
        SSL* tls = _tls ? SSL_new(_tls) : nullptr;
        if (tls) {
            SSL_set_fd(tls, client.Get());
            if (SSL_accept(tls) != 1) {
                SSL_free(tls);
                return;
            }
        }
        char buffer[256];
        const int got =
            tls ? SSL_read(tls, buffer, sizeof buffer) : static_cast<int>(recv(client.Get(), buffer, 256, 0));
        if (got > 0) {
            Heard.assign(buffer, static_cast<std::size_t>(got));
            if (tls)
                SSL_write(tls, Answers.data(), static_cast<int>(Answers.size()));
            else
                send(client.Get(), Answers.data(), Answers.size(), MSG_NOSIGNAL);
        }
        // Until the tunnel closes its end.
        tls ? SSL_read(tls, buffer, sizeof buffer) : recv(client.Get(), buffer, sizeof buffer, 0);
        SSL_free(tls);
    }

    SSL_CTX* _tls = nullptr;
    FileDescriptor _listener;
    std::thread _serving;
};

struct Told {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<RelayTunnel::Outcome> Outcomes;

    std::function<void(const RelayTunnel::Outcome&)> Report()
    {
        return [this](const RelayTunnel::Outcome& outcome) {
            std::lock_guard lock(Lock);
            Outcomes.push_back(outcome);
            Changed.notify_all();
        };
    }

    /// "usable: what", or "none" when nothing is told within 10 s.
    std::string First()
    {
        std::unique_lock lock(Lock);
        Changed.wait_for(lock, std::chrono::seconds(10), [this] { return !Outcomes.empty(); });
        return Outcomes.empty() ? "none" : (Outcomes[0].Usable ? "usable: " : "unusable: ") + Outcomes[0].What;
    }
};

/// Connects to the tunnel as the ICE agent does, sends a request and gives what comes back until the tunnel closes
/// the connection or the relay's answers are all in.
std::string Exchange(const RelayTunnel& tunnel)
{
    const auto agent = tunnel.AgentUrl();
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(agent.Port);
    inet_pton(AF_INET, agent.Host.c_str(), &address.sin_addr);
    if (connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return "no connection";
    send(socket.Get(), "allocate", 8, MSG_NOSIGNAL);
    std::string received;
    char buffer[256];
    for (pollfd ready{socket.Get(), POLLIN, 0}; received.size() < Answers.size() && poll(&ready, 1, 10000) > 0;) {
        const auto got = recv(socket.Get(), buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

TEST(RelayTunnelTests, ATlsRelayIsReachedOnlyWithACertificateThatThisDeviceTrusts)
{
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "usable: gave a relayed address"},
        {"other-authority",
         "unusable: could not be used: The server's certificate was refused: no authority that this device trusts has "
         "signed it"},
        {"expired", "unusable: could not be used: The server's certificate was refused: it has expired"},
        {"wrong-host",
         "unusable: could not be used: The server's certificate was refused: it was made for another host name"},
    };
    for (const auto& [folder, outcome] : cases) {
        FakeRelay relay(folder ? Testing::LocalPlatform::RefusedCertificates(*folder)
                               : Testing::LocalPlatform::Certificates());
        Told told;
        std::string received;
        {
            RelayTunnel tunnel(IceUrl::Parse("turns:127.0.0.1:" + std::to_string(relay.Port)), false, told.Report());
            EXPECT_EQ(tunnel.AgentUrl().Host, "127.0.0.1");
            EXPECT_FALSE(tunnel.AgentUrl().Secure);
            received = Exchange(tunnel);
            EXPECT_EQ(told.First(), outcome) << folder.value_or("trusted");
        }
        // Nothing reaches a relay that is not trusted, and nothing of it reaches the agent.
        EXPECT_EQ(received, folder ? "" : Answers) << folder.value_or("trusted");
        EXPECT_EQ(relay.Heard, folder ? "" : "allocate") << folder.value_or("trusted");
    }
}

TEST(RelayTunnelTests, APlainTcpRelayIsCarriedAsItIsAndOneThatIsNotThereIsNamed)
{
    {
        FakeRelay relay(std::nullopt);
        Told told;
        RelayTunnel tunnel(IceUrl::Parse("turn:localhost:" + std::to_string(relay.Port) + "?transport=tcp"), false,
                           told.Report());
        EXPECT_EQ(Exchange(tunnel), Answers);
        EXPECT_EQ(told.First(), "usable: gave a relayed address");
        EXPECT_EQ(relay.Heard, "allocate");
    }
    std::uint16_t closed = 0;
    {
        FakeRelay gone(std::nullopt);
        closed = gone.Port;
    }
    Told told;
    RelayTunnel tunnel(IceUrl::Parse("turns:127.0.0.1:" + std::to_string(closed)), false, told.Report());
    EXPECT_EQ(Exchange(tunnel), "");
    EXPECT_EQ(told.First(), "unusable: could not be reached: Connection refused");
}

} // namespace
} // namespace ViviruZI::Engine
