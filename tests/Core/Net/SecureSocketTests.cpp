#include "Core/Net/HttpServer.h"
#include "Core/Net/WebSocket.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/OutdatedTlsServer.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

/// Nothing once the socket opened, else why it stopped.
std::optional<std::string> Outcome(TestLoop& loop, const std::string& url)
{
    std::optional<std::optional<std::string>> outcome;
    auto socket = WebSocket::Connect(
        url, {.Opened = [&] { outcome = std::optional<std::string>(); },
              .Stopped = [&](std::optional<std::string> failure) { outcome = failure.value_or("closed"); },
              .Deliver = [poster = loop.Loop().GetPoster()](std::function<void()> call) { poster.Post(call); }});
    loop.RunUntil([&] { return outcome.has_value(); });
    socket->Close();
    loop.RunUntil([] { return WebSocket::LiveSockets() == 0; });
    return *outcome;
}

/// A wss server on loopback with the certificate of a folder that scripts/local-ca made.
struct SecureServer {
    explicit SecureServer(const std::filesystem::path& folder)
        : Server(HttpServer::Tls{folder / "localhost.pem", folder / "localhost-key.pem"})
    {
        Server.HandleSocket("/ws", [](ServerRequest, std::shared_ptr<WebSocket> socket) { socket->Start({}); });
        Url = "wss://127.0.0.1:" + std::to_string(Server.Listen()) + "/ws";
    }
    HttpServer Server;
    std::string Url;
};

/// wss trusts the authority that SSL_CERT_FILE names, as the test programs set it, and refuses whatever else is
/// wrong with a certificate in the words that https gives.
TEST(SecureSocketTests, WssTrustsTheNamedAuthorityAndRefusesAnyOtherCertificate)
{
    TestLoop loop;
    EXPECT_EQ(Outcome(loop, SecureServer(LocalPlatform::Certificates()).Url), std::nullopt);

    const std::pair<const char*, const char*> refusals[] = {
        {"other-authority", "no authority that this device trusts has signed it"},
        {"expired", "it has expired"},
        {"wrong-host", "it was made for another host name"},
    };
    for (const auto& [folder, reason] : refusals)
        EXPECT_EQ(Outcome(loop, SecureServer(LocalPlatform::RefusedCertificates(folder)).Url),
                  std::string("The server's certificate was refused: ") + reason)
            << folder;

    // A certificate that does not load stops the server from being made at all.
    const TempDirectory folder;
    EXPECT_THROW(
        HttpServer(HttpServer::Tls{folder / "missing.pem", LocalPlatform::Certificates() / "localhost-key.pem"}),
        std::runtime_error);
}

/// A server that speaks nothing newer than TLS 1.1 is refused before the upgrade request, which names the session,
/// leaves: its certificate would pass.
TEST(SecureSocketTests, WssRefusesAServerOlderThanTls12BeforeItSendsAnything)
{
    TestLoop loop;
    for (const auto& [version, agreed] : {std::pair{"tls1", "TLSv1"}, std::pair{"tls1_1", "TLSv1.1"}}) {
        OutdatedTlsServer server(version);
        ASSERT_EQ(server.AgreedVersion(), agreed);
        EXPECT_EQ(Outcome(loop, fmt::format("wss://127.0.0.1:{}/ws?session_id=secret", server.Port())),
                  "The server speaks only an outdated version of TLS")
            << version;
        EXPECT_THAT(server.Received(), testing::Not(testing::HasSubstr("session_id"))) << version;
    }
}

} // namespace
} // namespace ViviruZI::Testing
