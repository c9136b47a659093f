/*
 * Runs each WebSocket as two halves: the `WebSocket` that callers own, and a shared `State` that
 * holds the libsoup objects. `Connect`, `Start`, `Send` and `Close` pass their work to
 * `GlibThread::Invoke`, so the state needs no lock. Events come back from libsoup's signals
 * through the `Report` methods, which call the handlers or, before `Start`, keep the event for
 * later. `Close` gives up the owner's half at once, while the state may live on until the closing
 * handshake is over.
 */
#include "Core/Net/WebSocket.h"

#include "Core/Http/NetworkSwitch.h"
#include "Core/Http/Redirects.h"
#include "Core/Net/GlibThread.h"
#include "Core/Net/TlsTrust.h"

#include <libsoup/soup.h>

#include <deque>
#include <fmt/format.h>
#include <stdexcept>

namespace ViviruZI::inline Core {
namespace {
// Counts states rather than `WebSocket` objects, so a socket that its owner has dropped still
// counts while its close is under way.
std::atomic<int> liveSockets = 0;
constexpr const char* OfflineReason = "The network is switched off";

/// What a handshake that was answered with a redirect pointed at, which the socket does not follow. The query, which
/// may carry a session's id, stays out of it.
std::optional<std::string> RedirectOf(SoupMessage* message)
{
    const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
    if (!location)
        return std::nullopt;
    // Without a question mark `find` gives `npos`, and `substr` then keeps the whole address;
    // "/login?id=7" becomes "/login".
    const std::string_view address(location);
    return NotFollowedRedirect(static_cast<int>(soup_message_get_status(message)),
                               soup_message_get_reason_phrase(message), address.substr(0, address.find('?')));
}
} // namespace

/// Lives on the socket's thread: only that thread touches it once it has been made.
struct WebSocket::State {
    // Shared with the `WebSocket`, which can still answer `IsOpen` after `Close` has given its
    // state away.
    std::shared_ptr<std::atomic<bool>> Open = std::make_shared<std::atomic<bool>>(false);
    Handlers Calls;
    bool Started = false;
    // `Closed` means that our side ended the socket and no handler may hear of it; `Reported`
    // means that the stop has been told, or stored for `Start`. Either one makes `Send` drop its
    // text.
    bool Closed = false;
    bool Reported = false;
    std::size_t MaxMessageBytes = DefaultMaxMessageBytes;
    std::optional<std::string> Failure;
    SoupSession* Session = nullptr;
    SoupWebsocketConnection* Connection = nullptr;
    GCancellable* Cancellable = nullptr;
    std::deque<std::string> Outbox;
    // What a server's end received before it was started.
    std::deque<std::string> Inbox;
    bool OpenedBeforeStart = false;
    // The outer optional says whether the socket stopped before it was started, the inner one what
    // broke. An inner one that is empty is a close in good order.
    std::optional<std::optional<std::string>> StoppedBeforeStart;

    State() { ++liveSockets; }

    ~State()
    {
        --liveSockets;
        if (Connection)
            g_object_unref(Connection);
        if (Cancellable)
            g_object_unref(Cancellable);
        if (Session)
            g_object_unref(Session);
    }

    // `Deliver` may run the call much later, when `Calls` has been emptied. The callers therefore
    // pass functions that own copies of the handler and its arguments.
    void Run(std::function<void()> call)
    {
        if (Calls.Deliver)
            Calls.Deliver(std::move(call));
        else
            call();
    }

    void ReportOpened()
    {
        if (!Started) {
            OpenedBeforeStart = true;
            return;
        }
        if (auto opened = Calls.Opened)
            Run(opened);
    }

    void ReportReceived(std::string text)
    {
        if (!Started) {
            Inbox.push_back(std::move(text));
            return;
        }
        if (auto received = Calls.Received)
            Run([received, text = std::move(text)]() mutable { received(std::move(text)); });
    }

    // Tells of the end at most once. The flag behind `IsOpen` falls first, even when the rest is
    // skipped because we closed the socket ourselves.
    void ReportStopped(std::optional<std::string> failure)
    {
        Open->store(false);
        if (Reported || Closed)
            return;
        Reported = true;
        if (!Started) {
            StoppedBeforeStart = std::move(failure);
            return;
        }
        if (auto stopped = Calls.Stopped)
            Run([stopped, failure = std::move(failure)] { stopped(failure); });
        // Nothing is called any more, and what the handlers hold may go.
        Calls = {};
    }

    // Does nothing until the connection is open, and the texts stay queued; `Attach` calls it
    // again once it is.
    void Flush()
    {
        if (!Connection || soup_websocket_connection_get_state(Connection) != SOUP_WEBSOCKET_STATE_OPEN)
            return;
        for (; !Outbox.empty(); Outbox.pop_front())
            soup_websocket_connection_send_text(Connection, Outbox.front().c_str());
    }

    // Binary messages are handed on like text. The length comes from the `GBytes`, so a zero byte
    // within a message does not cut it short.
    static void OnMessage(SoupWebsocketConnection*, gint type, GBytes* message, gpointer data)
    {
        auto* self = static_cast<State*>(data);
        if (type != SOUP_WEBSOCKET_DATA_TEXT && type != SOUP_WEBSOCKET_DATA_BINARY)
            return;
        gsize size = 0;
        const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
        self->ReportReceived(std::string(bytes, size));
    }

    // Only notes the failure, which `OnClosed` reports. The first error is kept, except that a
    // message over the limit replaces it with clearer words: with the default of 4 << 20, "a
    // message was larger than 4194304 bytes".
    static void OnError(SoupWebsocketConnection* connection, GError* error, gpointer data)
    {
        auto* self = static_cast<State*>(data);
        // Once the other end has sent its close, a failure to answer it is no failure: a server often drops the
        // connection right behind its close, and the answer then meets a reset.
        if (soup_websocket_connection_get_close_code(connection) != 0)
            return;
        if (error->domain == SOUP_WEBSOCKET_ERROR && error->code == SOUP_WEBSOCKET_CLOSE_TOO_BIG)
            self->Failure = fmt::format("a message was larger than {} bytes", self->MaxMessageBytes);
        else if (!self->Failure)
            self->Failure = error->message;
    }

    static void OnClosed(SoupWebsocketConnection* connection, gpointer data)
    {
        auto* self = static_cast<State*>(data);
        (void)connection;
        self->ReportStopped(self->Failure);
    }

    // Takes over one reference to the connection, which the destructor gives back. The handlers
    // are connected with a bare `this`, so `Detach` must run before the state goes. `Opened` is
    // reported before the queued texts are sent.
    void Attach(SoupWebsocketConnection* connection)
    {
        Connection = connection;
        g_object_set(connection, "max-incoming-payload-size", static_cast<guint64>(MaxMessageBytes), nullptr);
        g_signal_connect(connection, "message", G_CALLBACK(OnMessage), this);
        g_signal_connect(connection, "error", G_CALLBACK(OnError), this);
        g_signal_connect(connection, "closed", G_CALLBACK(OnClosed), this);
        Open->store(true);
        ReportOpened();
        Flush();
    }

    // Matches by the data pointer, so one call removes all three handlers of `Attach`.
    void Detach()
    {
        if (Connection)
            g_signal_handlers_disconnect_by_data(Connection, this);
    }

    // Takes the `shared_ptr` because the state may have to outlive its owner. `Closed` is set
    // before the cancelling, so that a connection attempt which then fails reports nothing.
    static void Close(const std::shared_ptr<State>& state, int code, const std::string& reason)
    {
        if (state->Closed)
            return;
        state->Closed = true;
        state->Open->store(false);
        state->Calls = {};
        if (state->Cancellable)
            g_cancellable_cancel(state->Cancellable);
        state->Detach();
        // With no open connection there is no handshake to wait for: the state goes with its last
        // holder, and so do texts still in the `Outbox`.
        if (!state->Connection || soup_websocket_connection_get_state(state->Connection) != SOUP_WEBSOCKET_STATE_OPEN)
            return;
        // The state stays until the other end has answered the close, or the connection has given up on it.
        g_signal_connect_data(
            state->Connection, "closed", G_CALLBACK(+[](SoupWebsocketConnection*, gpointer data) {
                // Let go now: the state holds the connection, which holds this handler.
                auto finished = std::move(*static_cast<std::shared_ptr<State>*>(data));
            }),
            new std::shared_ptr<State>(state),
            [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<State>*>(data); }, GConnectFlags{});
        soup_websocket_connection_close(state->Connection, static_cast<gushort>(code), reason.c_str());
    }

    /// As a network that has gone: the handlers hear of a failure, and nothing more comes or goes.
    static void Break(const std::shared_ptr<State>& state)
    {
        // The report has to come first: `Close` empties the handlers and sets `Closed`, after
        // which `ReportStopped` would stay silent.
        state->ReportStopped(OfflineReason);
        Close(state, 1001, OfflineReason);
    }
};

int WebSocket::LiveSockets()
{
    return liveSockets;
}

// `_open` is read from the member `_state`, since the parameter has been moved from by then. This
// relies on `_state` being declared before `_open`.
WebSocket::WebSocket(std::shared_ptr<State> state) : _state(std::move(state)), _open(_state->Open) {}

WebSocket::~WebSocket()
{
    Close(1001, "going away");
}

// Failures reach the caller through `Stopped`, also when the process is offline or the address is
// unusable; the socket is returned in those cases too.
std::shared_ptr<WebSocket> WebSocket::Connect(const std::string& url, Handlers handlers, std::size_t maxMessageBytes)
{
    auto state = std::make_shared<State>();
    state->MaxMessageBytes = maxMessageBytes;
    state->Calls = std::move(handlers);
    state->Started = true;
    const bool isOffline = NetworkSwitch::IsOffline();
    Detail::GlibThread::Invoke([state, url, isOffline] {
        if (isOffline) {
            State::Break(state);
            return;
        }
        SoupMessage* message = nullptr;
        try {
            message = soup_message_new("GET", url.c_str());
        } catch (const std::runtime_error& error) {
            // The library would not open (`SoupLibrary`).
            state->ReportStopped(error.what());
            return;
        }
        if (!message) {
            state->ReportStopped("the address " + url + " is not a WebSocket address");
            return;
        }
        // Has to precede the connecting, because the certificate and the protocol are checked by
        // signals that fire during the handshake.
        Detail::TrustAuthoritiesOf(message);
        // A redirect would take the handshake, and whatever its address holds, to another host.
        soup_message_set_flags(message, SOUP_MESSAGE_NO_REDIRECT);
        state->Session = soup_session_new();
        state->Cancellable = g_cancellable_new();
        // The callback holds the state, and the message for why it failed, for as long as the connection is being made.
        struct Connecting {
            std::shared_ptr<State> Socket;
            SoupMessage* Message;
        };
        // The extra reference belongs to the callback; the one from `soup_message_new` is given up
        // as soon as the connecting has begun.
        auto* held = new Connecting{state, SOUP_MESSAGE(g_object_ref(message))};
        soup_session_websocket_connect_async(
            state->Session, message, nullptr, nullptr, G_PRIORITY_DEFAULT, state->Cancellable,
            [](GObject* session, GAsyncResult* result, gpointer data) {
                const std::unique_ptr<Connecting> holder(static_cast<Connecting*>(data));
                const std::unique_ptr<SoupMessage, decltype(&g_object_unref)> message(holder->Message, g_object_unref);
                auto& self = *holder->Socket;
                GError* error = nullptr;
                auto* connection = soup_session_websocket_connect_finish(SOUP_SESSION(session), result, &error);
                if (!connection) {
                    std::string failure = error ? error->message : "the socket would not open";
                    if (error)
                        g_error_free(error);
                    // The most telling reason wins: a refused certificate or protocol, then a
                    // redirect, then the library's own error.
                    self.ReportStopped(
                        Detail::RefusalOf(message.get()).value_or(RedirectOf(message.get()).value_or(failure)));
                    return;
                }
                // `Close` can come when the handshake is done but this callback has not run yet,
                // too late for the cancelling. Nobody else holds the new connection, so it is
                // closed and released here.
                if (self.Closed) {
                    soup_websocket_connection_close(connection, 1000, "bye");
                    g_object_unref(connection);
                    return;
                }
                self.Attach(connection);
            },
            held);
        g_object_unref(message);
    });
    std::shared_ptr<WebSocket> socket(new WebSocket(state));
    // The weak pointer keeps the subscription from prolonging the state's life. Only going offline
    // matters: a broken socket is not connected again when the network returns.
    socket->_outage = NetworkSwitch::Changed().Subscribe([weak = std::weak_ptr(state)](bool offline) {
        if (auto held = weak.lock(); held && offline)
            Detail::GlibThread::Invoke([held] { State::Break(held); });
    });
    return socket;
}

// Calls `Attach` directly, so it belongs on the socket's thread. `Started` is still false, and
// events are therefore stored until `Start`.
std::shared_ptr<WebSocket> WebSocket::Adopt(void* connection, std::size_t maxMessageBytes)
{
    auto state = std::make_shared<State>();
    state->MaxMessageBytes = maxMessageBytes;
    state->Attach(static_cast<SoupWebsocketConnection*>(g_object_ref(connection)));
    return std::shared_ptr<WebSocket>(new WebSocket(state));
}

void WebSocket::Start(Handlers handlers)
{
    if (!_state)
        return;
    Detail::GlibThread::Invoke([state = _state, handlers = std::move(handlers)]() mutable {
        if (state->Started)
            return;
        state->Calls = std::move(handlers);
        state->Started = true;
        if (state->OpenedBeforeStart)
            state->ReportOpened();
        // `Started` is already true here, so `ReportReceived` delivers each text instead of
        // putting it back into the `Inbox`. The replay keeps the order of events: opened,
        // messages, stopped.
        for (; !state->Inbox.empty(); state->Inbox.pop_front())
            state->ReportReceived(std::move(state->Inbox.front()));
        if (state->StoppedBeforeStart) {
            // Storing the stop had set `Reported`; left so, `ReportStopped` would return without
            // calling the handler.
            state->Reported = false;
            state->ReportStopped(*state->StoppedBeforeStart);
        }
    });
}

void WebSocket::Send(std::string text)
{
    if (!_state)
        return;
    Detail::GlibThread::Invoke([state = _state, text = std::move(text)]() mutable {
        if (state->Closed || state->Reported)
            return;
        // Even on an open socket the text passes through the queue, so it cannot overtake earlier
        // ones.
        state->Outbox.push_back(std::move(text));
        state->Flush();
    });
}

void WebSocket::Close(int code, std::string reason)
{
    if (!_state)
        return;
    _outage.Reset();
    // Moving `_state` out leaves it null, which is why later calls to `Start`, `Send` and `Close`,
    // the destructor's included, return at once.
    Detail::GlibThread::Invoke(
        [state = std::move(_state), code, reason = std::move(reason)] { State::Close(state, code, reason); });
}

} // namespace ViviruZI::inline Core
