#include "Core/Net/HttpServer.h"
#include "Core/Net/WebSocket.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace ViviruZI::Testing {
namespace {

/// An authority and a certificate for 127.0.0.1 that it signed, made with openssl.
void MakeAuthority(const TempDirectory& folder, const std::string& name)
{
    const auto at = (folder.Path() / name).string();
    const auto run = [](const std::string& command) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("openssl failed: " + command);
    };
    run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Test-" + name + " -keyout " + at +
        "-ca-key.pem -out " + at + "-ca.pem");
    run("openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + at + "-key.pem -out " + at + ".csr");
    folder.Write(name + ".ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    run("openssl x509 -req -days 2 -in " + at + ".csr -CA " + at + "-ca.pem -CAkey " + at +
        "-ca-key.pem -CAcreateserial -extfile " + at + ".ext -out " + at + ".pem");
}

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

/// wss trusts the authorities that SSL_CERT_FILE names, and nothing else that the system does not.
TEST(SecureSocketTests, WssTrustsTheNamedAuthorityAndRefusesAnother)
{
    TempDirectory folder;
    MakeAuthority(folder, "ours");
    MakeAuthority(folder, "theirs");
    setenv("SSL_CERT_FILE", (folder.Path() / "ours-ca.pem").c_str(), 1);

    TestLoop loop;
    HttpServer trusted(HttpServer::Tls{folder.Path() / "ours.pem", folder.Path() / "ours-key.pem"});
    trusted.HandleSocket("/ws", [](ServerRequest, std::shared_ptr<WebSocket> socket) { socket->Start({}); });
    HttpServer stranger(HttpServer::Tls{folder.Path() / "theirs.pem", folder.Path() / "theirs-key.pem"});
    stranger.HandleSocket("/ws", [](ServerRequest, std::shared_ptr<WebSocket> socket) { socket->Start({}); });
    const auto port = std::to_string(trusted.Listen());
    const auto otherPort = std::to_string(stranger.Listen());

    EXPECT_EQ(Outcome(loop, "wss://127.0.0.1:" + port + "/ws"), std::nullopt);
    EXPECT_NE(Outcome(loop, "wss://127.0.0.1:" + otherPort + "/ws"), std::nullopt);
    // A certificate that does not load stops the server from being made at all.
    EXPECT_THROW(HttpServer(HttpServer::Tls{folder.Path() / "missing.pem", folder.Path() / "ours-key.pem"}),
                 std::runtime_error);
    unsetenv("SSL_CERT_FILE");
}

} // namespace
} // namespace ViviruZI::Testing
