/*
 * Runs WebSocket clients against servers on loopback and checks what they receive, when they stop
 * and with what failure. SocketServer pairs an echoing HttpServer with the clients that a test
 * connects, while AbruptServer does the handshake by hand on a thread so that it can hang up
 * without ceremony. Client callbacks are posted to the TestLoop, so a test acts, runs the loop
 * until a condition holds, and only then looks at the recorded messages and outcome. Teardown runs
 * the loop until WebSocket::LiveSockets() is zero, so that one test's sockets don't reach into the
 * next. The last two tests need no server: they cover how the library behind the sockets is
 * opened.
 */
#include "Core/Http/CannedServer.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Net/HttpServer.h"
#include "Core/Net/SoupLibrary.h"
#include "Core/Net/WebSocket.h"
#include "Core/ScopeExit.h"
#include "Core/Support/TestLoop.h"
#include "Core/Text/Strings.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gmodule.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;

// A coroutine that takes its request by value: the copy lives in the coroutine's frame, where a
// reference could outlast what it refers to.
Task<ServerReply> Hello(ServerRequest request)
{
    co_return ServerReply{200, "text/plain", request.Method + " " + request.Body};
}

/// A server on loopback whose socket answers each message, and says "big" with a message of five mebibytes.
struct SocketServer {
    // Declared first, so it is built before the server and the sockets and destroyed after them.
    TestLoop Loop;
    HttpServer Server;
    std::vector<std::shared_ptr<WebSocket>> Accepted;
    int Port = 0;

    SocketServer()
    {
        Server.HandleSocket("/echo", [this](ServerRequest request, std::shared_ptr<WebSocket> socket) {
            // The handler belongs to the socket itself, so a shared pointer in it would keep the
            // socket alive through its own callback, and the destructor's wait for zero live
            // sockets would not end.
            std::weak_ptr<WebSocket> weak = socket;
            // Arrives decoded: "?tag=a%20b" gives "a b", so "one" is answered with "a b:one".
            // Without a tag the answer is just ":one".
            auto tag = request.Query["tag"];
            socket->Start({.Received = [weak, tag](std::string text) {
                if (auto held = weak.lock())
                    held->Send(text == "big" ? std::string(5 << 20, 'x') : tag + ":" + text);
            }});
            // Keeps the server's end alive after the handler returns, and lets a test close from
            // that side or prove that nobody connected.
            Accepted.push_back(socket);
        });
        Server.Handle("/hello", Hello);
        Port = Server.Listen();
    }

    ~SocketServer()
    {
        // Both ends are asked to close while the loop can still run; the references go next, and
        // the wait comes last.
        for (const auto& client : Clients)
            client->Socket->Close();
        for (const auto& socket : Accepted)
            socket->Close();
        // Until the closing handshakes are over, so that nothing is left half taken down.
        Clients.clear();
        Accepted.clear();
        Loop.RunUntil([] { return WebSocket::LiveSockets() == 0; });
    }

    struct Client {
        std::vector<std::string> Received;
        // The outer optional tells whether the socket has stopped, the inner one why: an engaged
        // outer with an empty inner is a close without failure. Test the outer before reading the
        // inner.
        std::optional<std::optional<std::string>> Stopped;
        std::shared_ptr<WebSocket> Socket;
    };
    std::vector<std::shared_ptr<Client>> Clients;

    std::string Url(const std::string& path) const { return "ws://127.0.0.1:" + std::to_string(Port) + path; }

    std::shared_ptr<Client> Connect(const std::string& path) { return ConnectTo(Url(path)); }

    std::shared_ptr<Client> ConnectTo(const std::string& url)
    {
        // Made before the socket, because the callbacks capture it. They share ownership, so a
        // late callback still has somewhere to write.
        auto client = Clients.emplace_back(std::make_shared<Client>());
        client->Socket = WebSocket::Connect(
            url, {.Received = [client](std::string text) { client->Received.push_back(text); },
                  .Stopped = [client](std::optional<std::string> failure) { client->Stopped = failure; },
                  .Deliver = [poster = Loop.Loop().GetPoster()](std::function<void()> call) { poster.Post(call); }});
        return client;
    }
};

TEST(WebSocketTests, MessagesGivenBeforeTheSocketOpensLeaveInOrder)
{
    SocketServer server;
    auto client = server.Connect("/echo?tag=a%20b");
    for (const char* text : {"one", "two", "three"})
        client->Socket->Send(text);
    server.Loop.RunUntil([&] { return client->Received.size() == 3; });
    EXPECT_THAT(client->Received, ElementsAre("a b:one", "a b:two", "a b:three"));
    EXPECT_TRUE(client->Socket->IsOpen());

    client->Socket->Close();
    // Sending on a socket that was closed here must do no harm, and closing it from this side must
    // not be reported through Stopped.
    client->Socket->Send("after");
    server.Loop.RunUntil([&] { return !client->Socket->IsOpen(); });
    EXPECT_FALSE(client->Stopped);
}

TEST(WebSocketTests, AMessageBeyondTheLimitFaultsTheSocket)
{
    SocketServer server;
    auto client = server.Connect("/echo");
    // The request is tiny; it is the answer that breaks the limit: 5 << 20 is 5242880 bytes,
    // against the 4194304 allowed.
    client->Socket->Send("big");
    server.Loop.RunUntil([&] { return client->Stopped.has_value(); });
    ASSERT_TRUE(client->Stopped->has_value());
    EXPECT_THAT(**client->Stopped, testing::HasSubstr("larger than 4194304 bytes"));
    EXPECT_THAT(client->Received, testing::IsEmpty());
}

TEST(WebSocketTests, TheOtherEndClosingIsReportedWithoutAFailure)
{
    SocketServer server;
    auto client = server.Connect("/echo");
    // Waits for both ends, since the client being open doesn't by itself show that the server's
    // handler has filled Accepted, and front() needs an element.
    server.Loop.RunUntil([&] { return client->Socket->IsOpen() && !server.Accepted.empty(); });
    server.Accepted.front()->Close(1000, "done");
    server.Loop.RunUntil([&] { return client->Stopped.has_value(); });
    EXPECT_FALSE(client->Stopped->has_value());
}

/// A server of a few lines that accepts one socket, sends its close (1000) and drops the connection at once, as many
/// servers do: the client's answer to the close then meets a reset.
struct AbruptServer {
    int Listener = socket(AF_INET, SOCK_STREAM, 0);
    int Port = 0;
    std::thread Serving;

    AbruptServer()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(Listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(Listener, 1), 0);
        // The address was bound with port 0, which lets the kernel choose a free one; this reads
        // back its choice.
        getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &size);
        Port = ntohs(address.sin_port);
        // Started last, once the listener and port are set, because the thread uses the listener
        // straight away.
        Serving = std::thread([this] { Serve(); });
    }

    ~AbruptServer()
    {
        // Wakes the thread if it is still blocked in accept, which then fails and lets Serve
        // return. The descriptor is closed only after the join, so the thread can't be left using
        // a number that has been given out again.
        shutdown(Listener, SHUT_RDWR);
        Serving.join();
        close(Listener);
    }

    void Serve()
    {
        const int connection = accept(Listener, nullptr, nullptr);
        if (connection < 0)
            return;
        std::string request;
        char buffer[4096];
        // The request may come in pieces, so this reads until the blank line that ends the
        // headers, or until the peer closes or an error occurs.
        for (ssize_t got = 0;
             request.find("\r\n\r\n") == std::string::npos && (got = recv(connection, buffer, sizeof buffer, 0)) > 0;)
            request.append(buffer, static_cast<size_t>(got));
        // 19 is the length of "Sec-WebSocket-Key: ", so the key runs from there to the end of its
        // line. The handshake answer is the SHA-1 of the key plus a suffix fixed by the WebSocket
        // standard, in base64; a client refuses the upgrade if it doesn't match.
        const auto at = request.find("Sec-WebSocket-Key: ") + 19;
        const auto key = request.substr(at, request.find("\r\n", at) - at) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
        GChecksum* sha1 = g_checksum_new(G_CHECKSUM_SHA1);
        g_checksum_update(sha1, reinterpret_cast<const guchar*>(key.data()), static_cast<gssize>(key.size()));
        guint8 digest[20];
        gsize length = sizeof digest;
        g_checksum_get_digest(sha1, digest, &length);
        g_checksum_free(sha1);
        gchar* accepted = g_base64_encode(digest, length);
        const std::string reply = std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                              "Connection: Upgrade\r\nSec-WebSocket-Accept: ") +
                                  accepted + "\r\n\r\n";
        g_free(accepted);
        // MSG_NOSIGNAL turns a write to a vanished peer into an error return; otherwise SIGPIPE
        // would end the whole test program.
        send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        // Gives the client time to be seen open before the close reaches it, which the test waits
        // for.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // An unmasked close frame: 0x88 is a final frame with the close opcode, 2 the payload
        // length, and 0x03 0xe8 the status in network order, 3 * 256 + 232 = 1000.
        const char closing[] = {'\x88', 2, '\x03', '\xe8'};
        send(connection, closing, sizeof closing, MSG_NOSIGNAL);
        close(connection);
    }
};

TEST(WebSocketTests, AServerThatDropsTheConnectionRightBehindItsCloseClosedItWithoutAFailure)
{
    TestLoop loop;
    AbruptServer server;
    std::optional<std::optional<std::string>> stopped;
    auto socket = WebSocket::Connect(
        "ws://127.0.0.1:" + std::to_string(server.Port) + "/ws",
        {.Stopped = [&](std::optional<std::string> failure) { stopped = failure; },
         .Deliver = [poster = loop.Loop().GetPoster()](std::function<void()> call) { poster.Post(call); }});
    loop.RunUntil([&] { return socket->IsOpen(); });
    // Keeps writing across the moment when the server hangs up. 200 beats of 5 ms last at least a
    // second, well past the server's 200 ms pause, and the bound keeps the loop from running
    // forever.
    for (int beat = 0; !stopped && beat < 200; ++beat) {
        socket->Send("{}");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.RunUntil([] { return true; });
    }
    loop.RunUntil([&] { return stopped.has_value(); });
    EXPECT_EQ(*stopped, std::nullopt);
    socket.reset();
    loop.RunUntil([] { return WebSocket::LiveSockets() == 0; });
}

TEST(WebSocketTests, ASocketToNowhereReportsWhy)
{
    SocketServer server;
    auto client = server.Connect("/nothing-here");
    server.Loop.RunUntil([&] { return client->Stopped.has_value(); });
    EXPECT_TRUE(client->Stopped->has_value());
}

TEST(WebSocketTests, ARedirectIsNotFollowedAndTheFailureSaysWhereItPointed)
{
    SocketServer elsewhere;
    for (const int status : {301, 302, 307, 308}) {
        // Points at a server that would accept the socket, so following the redirect would show up
        // in Accepted. The expected failure names the target without its query, which keeps the
        // session out of the message.
        const auto location = elsewhere.Url("/echo?session_id=secret");
        const CannedServer front(
            fmt::format("HTTP/1.1 {} Moved\r\nLocation: {}\r\nContent-Length: 0\r\n\r\n", status, location));
        auto client = elsewhere.ConnectTo(ReplaceAll(front.Url(), "http:", "ws:") + "ws?session_id=secret");
        // Also ends when the socket opens, so that a followed redirect fails the checks below
        // instead of leaving the test waiting.
        elsewhere.Loop.RunUntil([&] { return client->Stopped || client->Socket->IsOpen(); });
        EXPECT_EQ(client->Stopped, std::optional(fmt::format("HTTP {}: Moved to {}, which is not followed", status,
                                                             elsewhere.Url("/echo"))));
    }
    EXPECT_THAT(elsewhere.Accepted, testing::IsEmpty());
}

TEST(WebSocketTests, OffTheNetworkAClientsSocketBreaksAndANewOneFails)
{
    SocketServer server;
    auto open = server.Connect("/echo");
    server.Loop.RunUntil([&] { return open->Socket->IsOpen(); });
    NetworkSwitch::SetOffline(true);
    // The switch is static and would stay off for later tests; the guard turns it on again however
    // this test ends.
    const ScopeExit online([] { NetworkSwitch::SetOffline(false); });
    auto later = server.Connect("/echo");
    later->Socket->Send("lost");
    server.Loop.RunUntil([&] { return open->Stopped && later->Stopped; });
    for (const auto& client : {open, later}) {
        EXPECT_EQ(*client->Stopped, "The network is switched off");
        EXPECT_FALSE(client->Socket->IsOpen());
    }

    NetworkSwitch::SetOffline(false);
    auto again = server.Connect("/echo");
    again->Socket->Send("back");
    server.Loop.RunUntil([&] { return !again->Received.empty(); });
    // Only the new socket's message comes back: "lost", given while offline, is not delivered once
    // the network returns.
    EXPECT_THAT(again->Received, ElementsAre(":back"));
    EXPECT_THAT(later->Received, testing::IsEmpty());
}

TEST(WebSocketTests, TheServerAnswersPlainRequestsFromTheMainThread)
{
    SocketServer server;
    auto http = std::make_shared<HttpTransport>();
    auto reply = server.Loop.Await(
        http->Send({"http://127.0.0.1:" + std::to_string(server.Port) + "/hello", HttpMethod::Post, "there"}));
    EXPECT_EQ(reply.StatusCode, 200);
    EXPECT_EQ(reply.Body, "POST there");
}

TEST(WebSocketTests, AMissingWebSocketLibraryIsARuntimeErrorThatNamesIt)
{
    // A copy, so the changed file name leaves the shared SoupLibrary description as it was.
    LazyLibrary missing = SoupLibrary;
    missing.File = "libsoup-3.0.so.0-missing";
    try {
        OpenLibrary(missing);
        ADD_FAILURE() << "it opened";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(),
                    testing::StartsWith("The WebSocket library libsoup-3.0.so.0-missing cannot be opened: "));
    }
}

TEST(WebSocketTests, TheWebSocketLibraryOpensBesideAThreadThatOpensModules)
{
    // In a process of its own, where the library is not open yet; a deadlock ends it with an alarm.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child passes only by reaching exit(0), which needs OpenLibrary to return and the thread
    // to be joined. If either hangs, SIGALRM kills the child after 20 seconds, and that is not an
    // exit with code 0.
    EXPECT_EXIT(
        {
            alarm(20);
            Dl_info gmodule;
            dladdr(reinterpret_cast<void*>(&g_module_open), &gmodule);
            std::atomic<bool> opened = false;
            std::atomic<int> modulesOpened = 0;
            std::thread modules([&] {
                // Opens and closes GModule's own file, found through dladdr, over and over. The
                // main thread waits for 100 rounds, so that OpenLibrary starts while this is in
                // full swing.
                while (!opened)
                    if (auto* module = g_module_open(gmodule.dli_fname, G_MODULE_BIND_LOCAL)) {
                        g_module_close(module);
                        ++modulesOpened;
                    }
            });
            while (modulesOpened < 100)
                std::this_thread::yield();
            OpenLibrary(SoupLibrary);
            opened = true;
            modules.join();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace ViviruZI::Testing
