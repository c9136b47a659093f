/*
 * Runs a RelayTunnel between a plain TCP client on loopback, which takes the ICE agent's part, and
 * a relay in the same process, then compares the bytes that crossed and the outcomes that were
 * told. Exchange sends a request through the tunnel, FakeRelay records it and writes fixed answers
 * back, and Told gathers the outcomes under a lock so that a test can wait for them. The relay and
 * Told are declared before the tunnel that uses them: the tunnel's end lets a waiting relay
 * finish, and its callback writes into Told.
 */
#include "Core/Support/LabProcess.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Rtc/Ice/RelayTunnel.h"
#include "Engine/Support/StuckResolver.h"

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
    // The length field, 0x0010, counts the 16 bytes after the 20-byte header: 4 of attribute
    // header, 4 that hold the error code (4 and 01, so 401) and 8 letters of reason. The cast on
    // 0xA4 is needed because braces refuse a constant that does not fit a signed char.
    std::string challenge = {0x01, 0x13, 0x00, 0x10, 0x21, 0x12, char(0xA4), 0x42};
    challenge.resize(20, 'c');
    challenge += std::string{0x00, 0x09, 0x00, 0x0c, 0x00, 0x00, 0x04, 0x01} + "Unau";
    challenge += "thor";
    // No attributes, so the length is 0 and the message is its 20-byte header. With the
    // challenge's 36 bytes that makes 56, the count that Exchange waits for.
    std::string allocated = {0x01, 0x03, 0x00, 0x00, 0x21, 0x12, char(0xA4), 0x42};
    allocated.resize(20, 'a');
    return challenge + allocated;
}();

/// A relay on 127.0.0.1 that speaks TLS with the certificate of a folder that scripts/local-ca made, or plain TCP:
/// it takes one connection, reads what comes, and answers it with `Answers`. Then it waits for the tunnel to close,
/// or with `hangUp` closes the connection itself.
class FakeRelay {
public:
    // A tunnel may connect as soon as the constructor returns: the socket already listens, so a
    // connection waits in its queue until Serve accepts it.
    explicit FakeRelay(std::optional<std::filesystem::path> certificates, bool hangUp = false) : _hangUp(hangUp)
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
        // The port was left at 0, so the system picks a free one, and getsockname below reads it
        // back.
        EXPECT_EQ(bind(_listener.Get(), reinterpret_cast<sockaddr*>(&address), length), 0);
        listen(_listener.Get(), 4);
        getsockname(_listener.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        // Started last, since Serve reads the listener and the TLS context without a lock.
        _serving = std::thread([this] { Serve(); });
    }

    ~FakeRelay()
    {
        // Wakes accept4 when nobody has connected, so that the join can end. With a client
        // connected, the join waits for Serve's last read instead, hence for the tunnel to close,
        // unless hangUp is set. The context is freed after the join because Serve makes its
        // session from it.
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
            // Fails when the tunnel refuses the certificate. Heard then stays empty, which is how
            // a test sees that no request got out.
            if (SSL_accept(tls) != 1) {
                SSL_free(tls);
                return;
            }
        }
        char buffer[256];
        // A single read: what arrives after it is not added to Heard.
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
        if (!_hangUp)
            tls ? SSL_read(tls, buffer, sizeof buffer) : recv(client.Get(), buffer, sizeof buffer, 0);
        // The session does not own the socket, which is closed with `client`. No TLS close message
        // is sent first, so with hangUp the tunnel sees just the TCP connection end. For plain TCP
        // `tls` is null, which SSL_free accepts.
        SSL_free(tls);
    }

    SSL_CTX* _tls = nullptr;
    bool _hangUp;
    FileDescriptor _listener;
    std::thread _serving;
};

// Keeps the outcomes in the order they were told. It must outlive the tunnel that holds its
// callback, because the callback keeps a bare pointer to it.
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
    std::string First() { return Nth(0); }
    std::string Second() { return Nth(1); }

    // Waits until the list is longer than `at`, so Nth(1) needs two outcomes. One told before the
    // call counts as well, because the predicate is checked before the first wait.
    std::string Nth(std::size_t at)
    {
        std::unique_lock lock(Lock);
        Changed.wait_for(lock, std::chrono::seconds(10), [&] { return Outcomes.size() > at; });
        return Outcomes.size() <= at ? "none" : (Outcomes[at].Usable ? "usable: " : "unusable: ") + Outcomes[at].What;
    }
};

/// A connection to the tunnel, as the ICE agent opens one.
FileDescriptor ConnectAsTheAgent(const RelayTunnel& tunnel)
{
    // The host must be a numeric IPv4 address, as inet_pton looks up no names.
    const auto agent = tunnel.AgentUrl();
    // The leading :: is needed: the variable named socket hides the function from its own
    // initializer.
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(agent.Port);
    inet_pton(AF_INET, agent.Host.c_str(), &address.sin_addr);
    if (connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return FileDescriptor();
    return socket;
}

/// Connects to the tunnel as the ICE agent does, sends a request and gives what comes back until the tunnel closes
/// the connection or the relay's answers are all in.
std::string Exchange(const RelayTunnel& tunnel)
{
    const auto socket = ConnectAsTheAgent(tunnel);
    if (!socket)
        return "no connection";
    send(socket.Get(), "allocate", 8, MSG_NOSIGNAL);
    std::string received;
    char buffer[256];
    // TCP may hand over the 56 bytes in pieces, so they are gathered until the count is reached.
    // The 10 s limit holds for one wait, not for the whole loop. A timeout, a close or an error
    // ends it with what has come so far, which may be an empty string.
    for (pollfd ready{socket.Get(), POLLIN, 0}; received.size() < Answers.size() && poll(&ready, 1, 10000) > 0;) {
        const auto got = recv(socket.Get(), buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

TEST(RelayTunnelTests, ATlsRelayIsReachedOnlyWithACertificateThatThisDeviceTrustsForItsNameOrAddress)
{
    struct Case {
        std::optional<std::string> Folder;
        std::string Host;
        std::string Outcome;
    };
    const std::string wrongHost =
        "unusable: could not be used: The server's certificate was refused: it was made for another host name";
    const Case cases[] = {
        {std::nullopt, "127.0.0.1", "usable: gave a relayed address"},
        {std::nullopt, "localhost", "usable: gave a relayed address"},
        {"other-authority", "127.0.0.1",
         "unusable: could not be used: The server's certificate was refused: no authority that this device trusts has "
         "signed it"},
        {"expired", "127.0.0.1", "unusable: could not be used: The server's certificate was refused: it has expired"},
        // Signed by the trusted authority, for elsewhere.example: neither the name nor the address is its own.
        {"wrong-host", "127.0.0.1", wrongHost},
        {"wrong-host", "localhost", wrongHost},
    };
    for (const auto& [folder, host, outcome] : cases) {
        const auto label = folder.value_or("trusted") + " by " + host;
        FakeRelay relay(folder ? Testing::LocalPlatform::RefusedCertificates(*folder)
                               : Testing::LocalPlatform::Certificates());
        Told told;
        std::string received;
        {
            RelayTunnel tunnel(IceUrl::Parse("turns:" + host + ":" + std::to_string(relay.Port)), false, told.Report());
            // The agent gets a plain loopback address even for a TLS relay: the tunnel does the
            // TLS, and the agent's socket here sends clear bytes.
            EXPECT_EQ(tunnel.AgentUrl().Host, "127.0.0.1");
            EXPECT_FALSE(tunnel.AgentUrl().Secure);
            // For a refused certificate this must be empty and not "no connection", so the tunnel
            // has to accept the agent even when the relay is of no use.
            received = Exchange(tunnel);
            EXPECT_EQ(told.First(), outcome) << label;
        }
        // Nothing reaches a relay that is not trusted, and nothing of it reaches the agent.
        EXPECT_EQ(received, folder ? "" : Answers) << label;
        EXPECT_EQ(relay.Heard, folder ? "" : "allocate") << label;
    }
}

/// OpenSSL's own server, which shares none of our code: what reaches it through the tunnel it prints, line by line.
TEST(RelayTunnelTests, OpenSslsServerIsReachedByItsNameOnlyWithACertificateForIt)
{
    if (!std::filesystem::exists("/usr/bin/openssl"))
        GTEST_SKIP() << "no openssl here";
    const Testing::TempDirectory logs;
    for (const bool forItsName : {true, false}) {
        const auto folder = forItsName ? Testing::LocalPlatform::Certificates()
                                       : Testing::LocalPlatform::RefusedCertificates("wrong-host");
        // Port 0 lets the server choose a free port, and -naccept 1 makes it end after a single
        // connection.
        Testing::LabProcess server("",
                                   {"/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:0", "-naccept", "1", "-cert",
                                    (folder / "localhost.pem").string(), "-key",
                                    (folder / "localhost-key.pem").string()},
                                   (logs.Path() / "s_server.log").string());
        std::string line = server.ReadLine();
        while (!line.starts_with("ACCEPT "))
            line = server.ReadLine();
        const auto port = line.substr(line.rfind(':') + 1);
        Told told;
        RelayTunnel tunnel(IceUrl::Parse("turns:localhost:" + port), false, told.Report());
        const auto agent = ConnectAsTheAgent(tunnel);
        ASSERT_TRUE(agent);
        // The newline completes the line that the server prints and ReadLine gives back.
        ASSERT_EQ(send(agent.Get(), "allocate\n", 9, MSG_NOSIGNAL), 9);
        if (forItsName) {
            while ((line = server.ReadLine()) != "allocate") {
            }
            // The server sends no relay's answer, so a good certificate and a delivered request
            // must not be enough to count as usable.
            std::lock_guard lock(told.Lock);
            EXPECT_TRUE(told.Outcomes.empty());
        } else {
            EXPECT_EQ(told.First(),
                      "unusable: could not be used: The server's certificate was refused: it was made for "
                      "another host name");
        }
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
        // Borrows a free port and gives it back: once this relay is destroyed nothing listens
        // there, so a connection is refused.
        FakeRelay gone(std::nullopt);
        closed = gone.Port;
    }
    Told told;
    RelayTunnel tunnel(IceUrl::Parse("turns:127.0.0.1:" + std::to_string(closed)), false, told.Report());
    // The agent's own connection to the tunnel succeeds, so the result is empty. The refusal comes
    // before any TLS, hence "could not be reached" below, where a bad certificate gives "could not
    // be used".
    EXPECT_EQ(Exchange(tunnel), "");
    EXPECT_EQ(told.First(), "unusable: could not be reached: Connection refused");
}

TEST(RelayTunnelTests, ARelayThatDropsTheConnectionIsNamed)
{
    for (const bool tls : {false, true}) {
        // std::optional gives both arms of the choice one type. The last argument is hangUp, so
        // the relay closes right after its answer.
        FakeRelay relay(tls ? std::optional(Testing::LocalPlatform::Certificates()) : std::nullopt, true);
        Told told;
        RelayTunnel tunnel(IceUrl::Parse((tls ? "turns:localhost:" : "turn:localhost:") + std::to_string(relay.Port) +
                                         (tls ? "" : "?transport=tcp")),
                           false, told.Report());
        // The agent keeps its end open: the relay is the one that ends the connection.
        const auto agent = ConnectAsTheAgent(tunnel);
        ASSERT_EQ(send(agent.Get(), "allocate", 8, MSG_NOSIGNAL), 8);
        EXPECT_EQ(told.First(), "usable: gave a relayed address") << tls;
        // The drop is told as a further outcome behind the first, so a relay that was usable can
        // still become unusable.
        EXPECT_EQ(told.Second(), "unusable: dropped the connection: it closed the connection") << tls;
    }
}

TEST(RelayTunnelTests, ItsCloseEndsALookUpThatTheResolverNeverAnswers)
{
    // Declared outside the tunnel's scope, like Told, so that the resolver is still there while
    // the tunnel closes.
    const Testing::StuckResolver stuck;
    Told told;
    {
        RelayTunnel tunnel(IceUrl::Parse("turns:relay.example:5349"), false, told.Report(), stuck.Resolver());
        const auto agent = tunnel.AgentUrl();
        FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(agent.Port);
        inet_pton(AF_INET, agent.Host.c_str(), &address.sin_addr);
        ASSERT_EQ(connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Without this wait the tunnel could close before a look-up was pending, and the test
        // would show nothing.
        while (stuck.Begun() == 0)
            std::this_thread::yield();
    }
    // Closed while the resolver still looks: nothing waited for it, and nothing is told of a call that ended.
    EXPECT_EQ(stuck.Answered(), 0);
    std::lock_guard lock(told.Lock);
    EXPECT_TRUE(told.Outcomes.empty());
}

} // namespace
} // namespace ViviruZI::Engine
