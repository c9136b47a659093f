#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"
#include "Core/Net/WebSocket.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::inline Core {

struct ServerRequest {
    std::string Method;
    std::string Path;
    std::map<std::string, std::string> Query;
    /// Names in lower case.
    std::map<std::string, std::string> Headers;
    std::string Body;
};

struct ServerReply {
    int Status = 200;
    std::string ContentType = "application/json";
    std::string Body;
    std::map<std::string, std::string> Headers;
};

/// A small HTTP and WebSocket server on loopback, for the stand-ins of outside services. It runs on the thread of
/// `WebSocket`; handlers run on the main thread of the loop that made it, and sockets deliver there too.
class HttpServer {
public:
    /// A certificate and its key, both PEM: the server then speaks only HTTPS and WSS.
    struct Tls {
        std::filesystem::path Certificate;
        std::filesystem::path Key;
    };

    using Handler = std::function<Task<ServerReply>(ServerRequest request)>;
    /// The socket is not started: give it its handlers, or drop it to refuse.
    using SocketHandler = std::function<void(ServerRequest request, std::shared_ptr<WebSocket> socket)>;

    /// Throws `std::runtime_error` when the certificate does not load.
    explicit HttpServer(std::optional<Tls> tls = std::nullopt);
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    /// Serves the path and everything below it. Call before `Listen`.
    void Handle(const std::string& path, Handler handler);
    void HandleSocket(const std::string& path, SocketHandler handler);

    /// Listens on 127.0.0.1 and gives the port; 0 picks a free one. Throws `std::runtime_error`.
    int Listen(int port = 0);

    bool IsSecure() const { return _secure; }

    struct State;

private:
    std::shared_ptr<State> _state;
    bool _secure = false;
};

} // namespace ViviruZI::inline Core
