#include "Core/Http/HttpTransport.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Net/HttpServer.h"
#include "Core/Net/SoupLibrary.h"
#include "Core/Net/WebSocket.h"
#include "Core/ScopeExit.h"
#include "Core/Support/TestLoop.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gmodule.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;

Task<ServerReply> Hello(ServerRequest request)
{
    co_return ServerReply{200, "text/plain", request.Method + " " + request.Body};
}

/// A server on loopback whose socket answers each message, and says "big" with a message of five mebibytes.
struct SocketServer {
    TestLoop Loop;
    HttpServer Server;
    std::vector<std::shared_ptr<WebSocket>> Accepted;
    int Port = 0;

    SocketServer()
    {
        Server.HandleSocket("/echo", [this](ServerRequest request, std::shared_ptr<WebSocket> socket) {
            std::weak_ptr<WebSocket> weak = socket;
            auto tag = request.Query["tag"];
            socket->Start({.Received = [weak, tag](std::string text) {
                if (auto held = weak.lock())
                    held->Send(text == "big" ? std::string(5 << 20, 'x') : tag + ":" + text);
            }});
            Accepted.push_back(socket);
        });
        Server.Handle("/hello", Hello);
        Port = Server.Listen();
    }

    ~SocketServer()
    {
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
        std::optional<std::optional<std::string>> Stopped;
        std::shared_ptr<WebSocket> Socket;
    };
    std::vector<std::shared_ptr<Client>> Clients;

    std::shared_ptr<Client> Connect(const std::string& path)
    {
        auto client = Clients.emplace_back(std::make_shared<Client>());
        client->Socket = WebSocket::Connect(
            "ws://127.0.0.1:" + std::to_string(Port) + path,
            {.Received = [client](std::string text) { client->Received.push_back(text); },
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
    client->Socket->Send("after");
    server.Loop.RunUntil([&] { return !client->Socket->IsOpen(); });
    EXPECT_FALSE(client->Stopped);
}

TEST(WebSocketTests, AMessageBeyondTheLimitFaultsTheSocket)
{
    SocketServer server;
    auto client = server.Connect("/echo");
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
    server.Loop.RunUntil([&] { return client->Socket->IsOpen() && !server.Accepted.empty(); });
    server.Accepted.front()->Close(1000, "done");
    server.Loop.RunUntil([&] { return client->Stopped.has_value(); });
    EXPECT_FALSE(client->Stopped->has_value());
}

TEST(WebSocketTests, ASocketToNowhereReportsWhy)
{
    SocketServer server;
    auto client = server.Connect("/nothing-here");
    server.Loop.RunUntil([&] { return client->Stopped.has_value(); });
    EXPECT_TRUE(client->Stopped->has_value());
}

TEST(WebSocketTests, OffTheNetworkAClientsSocketBreaksAndANewOneFails)
{
    SocketServer server;
    auto open = server.Connect("/echo");
    server.Loop.RunUntil([&] { return open->Socket->IsOpen(); });
    NetworkSwitch::SetOffline(true);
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
    EXPECT_EXIT(
        {
            alarm(20);
            Dl_info gmodule;
            dladdr(reinterpret_cast<void*>(&g_module_open), &gmodule);
            std::atomic<bool> opened = false;
            std::atomic<int> modulesOpened = 0;
            std::thread modules([&] {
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
