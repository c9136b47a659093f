#pragma once

#include <fmt/format.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ViviruZI::Testing {

/// Answers every small request with the same bytes, which need not be good HTTP, and leaves the connection open.
class CannedServer {
public:
    explicit CannedServer(std::string answer) : _answer(std::move(answer))
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (bind(_socket, generic, size) != 0 || listen(_socket, 4) != 0 || getsockname(_socket, generic, &size) != 0)
            throw std::runtime_error("Could not listen");
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }

    ~CannedServer()
    {
        shutdown(_socket, SHUT_RDWR);
        shutdown(_connection, SHUT_RDWR);
        _thread.join();
        close(_socket);
    }

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/", _port); }
    int Connections() const { return _connections; }
    /// Every byte that came in so far.
    std::string Received() const
    {
        const std::scoped_lock lock(_mutex);
        return _received;
    }

private:
    void Serve()
    {
        char request[8192];
        while ((_connection = accept(_socket, nullptr, nullptr)) >= 0) {
            ++_connections;
            for (ssize_t size = 0; (size = recv(_connection, request, sizeof request, 0)) > 0;) {
                {
                    const std::scoped_lock lock(_mutex);
                    _received.append(request, static_cast<size_t>(size));
                }
                send(_connection, _answer.data(), _answer.size(), MSG_NOSIGNAL);
            }
            close(_connection.exchange(-1));
        }
    }

    std::string _answer;
    mutable std::mutex _mutex;
    std::string _received;
    int _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int _port = 0;
    std::atomic<int> _connection = -1;
    std::atomic<int> _connections = 0;
    std::thread _thread;
};

} // namespace ViviruZI::Testing
