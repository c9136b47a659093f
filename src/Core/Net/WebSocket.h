#pragma once

#include "Core/Subscription.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::inline Core {

/// One WebSocket of text messages: a client's, or a server's end of one (`HttpServer`). It runs on a thread of its
/// own, and so do its handlers, unless `Deliver` takes them elsewhere. wss verifies the server's certificate against
/// the system's authorities and those in the file that `SSL_CERT_FILE` names.
///
/// A client's socket breaks, as its transfers do, while `NetworkSwitch` has the process off the network; connect it and
/// drop it on the main thread then.
///
/// Own it by `shared_ptr`. Dropping the last one closes it.
class WebSocket {
public:
    struct Handlers {
        std::function<void()> Opened;
        std::function<void(std::string text)> Received;
        /// Once, unless we closed it ourselves: nothing when the other end closed it in good order, else what broke.
        std::function<void(std::optional<std::string> failure)> Stopped;
        /// Where the handlers run: on the socket's thread when empty.
        std::function<void(std::function<void()>)> Deliver;
    };

    /// Messages above this fault the socket.
    static constexpr std::size_t DefaultMaxMessageBytes = 4 << 20;

    /// Starts connecting to a ws or wss address and returns at once.
    static std::shared_ptr<WebSocket> Connect(const std::string& url, Handlers handlers,
                                              std::size_t maxMessageBytes = DefaultMaxMessageBytes);

    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;
    ~WebSocket();

    /// A server's end holds what arrives until then.
    void Start(Handlers handlers);

    /// Any thread. Messages leave in the order given; those given before the socket opens wait for it.
    void Send(std::string text);

    /// Closes in good order and calls no handler any more. Only the first call acts.
    void Close(int code = 1000, std::string reason = "bye");

    bool IsOpen() const { return _open->load(); }

    /// Sockets not yet wholly taken down, closing handshakes included: tests wait for none to be left.
    static int LiveSockets();

    struct State;

private:
    friend class HttpServer;
    explicit WebSocket(std::shared_ptr<State> state);
    /// Takes a server's connection, a `SoupWebsocketConnection*`.
    static std::shared_ptr<WebSocket> Adopt(void* connection, std::size_t maxMessageBytes);

    std::shared_ptr<State> _state;
    std::shared_ptr<std::atomic<bool>> _open;
    Subscription _outage;
};

} // namespace ViviruZI::inline Core
