/*
 * Runs the signalling client against local servers and checks both the wording of its fault and
 * whether its socket had opened. Outcome() connects, turns the loop until a fault appears and
 * returns the two together. One server fails the connection during the TLS handshake, the other
 * accepts it and closes at once.
 */
#include "AiConversation/Call/AnamSignalling.h"

#include "Core/Net/HttpServer.h"
#include "Core/Net/WebSocket.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/TestLoop.h"

#include <gtest/gtest.h>

namespace ViviruZI::AiConversation {
namespace {

using Testing::LocalPlatform;
using Testing::TestLoop;
using Outcomes = std::pair<std::string, bool>;

/// What broke, and whether the socket had opened by then: a socket that never opened did not drop.
Outcomes Outcome(TestLoop& loop, const std::string& url)
{
    AnamSignalling signalling;
    signalling.Connect(url);
    loop.RunUntil([&] { return signalling.Fault().has_value(); });
    return {*signalling.Fault(), signalling.HasOpened()};
}

TEST(AnamSignalling, TellsASocketThatNeverOpenedFromOneThatClosed)
{
    TestLoop loop;
    // The certificate is refused before any WebSocket upgrade, so the connection ends without
    // having opened.
    const auto folder = LocalPlatform::RefusedCertificates("expired");
    HttpServer refused(HttpServer::Tls{folder / "localhost.pem", folder / "localhost-key.pem"});
    refused.HandleSocket("/ws", [](ServerRequest, std::shared_ptr<WebSocket> socket) { socket->Start({}); });
    EXPECT_EQ(Outcome(loop, "wss://127.0.0.1:" + std::to_string(refused.Listen()) + "/ws"),
              Outcomes("The server's certificate was refused: it has expired", false));

    HttpServer closing;
    closing.HandleSocket("/ws", [](ServerRequest, std::shared_ptr<WebSocket> socket) {
        socket->Start({});
        socket->Close();
    });
    EXPECT_EQ(Outcome(loop, "ws://127.0.0.1:" + std::to_string(closing.Listen()) + "/ws"),
              Outcomes("the server closed the signalling socket", true));
    // The client is destroyed when Outcome() returns, but its sockets may still be winding down,
    // so the loop turns until none is left.
    loop.RunUntil([] { return WebSocket::LiveSockets() == 0; });
}

} // namespace
} // namespace ViviruZI::AiConversation
