#include "Core/Net/HttpServer.h"

#include "Core/Log.h"
#include "Core/LogCategories.h"
#include "Core/Net/GlibThread.h"

#include <libsoup/soup.h>

#include <future>
#include <stdexcept>

namespace ViviruZI::inline Core {

struct HttpServer::State {
    MainLoop::Poster MainThread;
    SoupServer* Server = nullptr;
    std::vector<std::shared_ptr<Handler>> Handlers;
    std::vector<std::unique_ptr<SocketHandler>> SocketHandlers;
    // Cleared on the main thread when the server goes, so that no late request reaches a handler.
    std::shared_ptr<std::atomic<bool>> Alive = std::make_shared<std::atomic<bool>>(true);
};

namespace {

template <typename Result>
Result OnGlibThread(std::function<Result()> work)
{
    std::promise<Result> promise;
    auto outcome = promise.get_future();
    Detail::GlibThread::Invoke([&] {
        try {
            promise.set_value(work());
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    });
    return outcome.get();
}

ServerRequest ReadRequest(SoupServerMessage* message, const char* path, GHashTable* query)
{
    ServerRequest request;
    request.Method = soup_server_message_get_method(message);
    request.Path = path;
    if (query) {
        GHashTableIter iterator;
        gpointer key = nullptr;
        gpointer value = nullptr;
        g_hash_table_iter_init(&iterator, query);
        while (g_hash_table_iter_next(&iterator, &key, &value))
            request.Query[static_cast<const char*>(key)] = value ? static_cast<const char*>(value) : "";
    }
    soup_message_headers_foreach(
        soup_server_message_get_request_headers(message),
        [](const char* name, const char* value, gpointer data) {
            std::string lower(name);
            for (auto& letter : lower)
                letter = static_cast<char>(g_ascii_tolower(letter));
            (*static_cast<std::map<std::string, std::string>*>(data))[lower] = value;
        },
        &request.Headers);
    if (auto* body = soup_server_message_get_request_body(message)) {
        auto* bytes = soup_message_body_flatten(body);
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        request.Body.assign(data, size);
        g_bytes_unref(bytes);
    }
    return request;
}

/// A request held paused until its answer is ready. Only the server's thread touches the message.
using PausedMessage = std::shared_ptr<SoupServerMessage>;

PausedMessage Pause(SoupServerMessage* message)
{
    soup_server_message_pause(message);
    return {SOUP_SERVER_MESSAGE(g_object_ref(message)),
            [](SoupServerMessage* held) { Detail::GlibThread::Invoke([held] { g_object_unref(held); }); }};
}

void Answer(const PausedMessage& message, const ServerReply& reply)
{
    soup_server_message_set_status(message.get(), static_cast<guint>(reply.Status), nullptr);
    for (const auto& [name, value] : reply.Headers)
        soup_message_headers_append(soup_server_message_get_response_headers(message.get()), name.c_str(),
                                    value.c_str());
    soup_server_message_set_response(message.get(), reply.ContentType.c_str(), SOUP_MEMORY_COPY, reply.Body.data(),
                                     reply.Body.size());
    soup_server_message_unpause(message.get());
}

Task<> Serve(std::shared_ptr<HttpServer::Handler> handler, ServerRequest request, PausedMessage message)
{
    ServerReply reply;
    try {
        reply = co_await (*handler)(std::move(request));
    } catch (...) {
        Log::Error(Logs::Plain, "the server's handler failed: {}", Log::Describe(std::current_exception()));
        reply = {500, "text/plain", "the handler failed\n"};
    }
    Detail::GlibThread::Invoke([message, reply] { Answer(message, reply); });
}

} // namespace

HttpServer::HttpServer(std::optional<Tls> tls) : _state(std::make_shared<State>())
{
    _state->MainThread = MainLoop::Current().GetPoster();
    _secure = tls.has_value();
    _state->Server = OnGlibThread<SoupServer*>([&]() -> SoupServer* {
        if (!tls)
            return soup_server_new(nullptr, nullptr);
        GError* error = nullptr;
        auto* certificate = g_tls_certificate_new_from_files(tls->Certificate.c_str(), tls->Key.c_str(), &error);
        if (!certificate) {
            std::string reason = error ? error->message : "unreadable";
            if (error)
                g_error_free(error);
            throw std::runtime_error("the certificate " + tls->Certificate.string() + " would not load: " + reason);
        }
        auto* server = soup_server_new("tls-certificate", certificate, nullptr);
        g_object_unref(certificate);
        return server;
    });
}

HttpServer::~HttpServer()
{
    _state->Alive->store(false);
    Detail::GlibThread::Invoke([state = _state] {
        soup_server_disconnect(state->Server);
        g_object_unref(state->Server);
    });
}

void HttpServer::Handle(const std::string& path, Handler handler)
{
    auto held = _state->Handlers.emplace_back(std::make_shared<Handler>(std::move(handler)));
    OnGlibThread<bool>([&] {
        soup_server_add_handler(
            _state->Server, path.c_str(),
            [](SoupServer*, SoupServerMessage* message, const char* path, GHashTable* query, gpointer data) {
                auto* state = static_cast<std::pair<State*, std::shared_ptr<Handler>>*>(data);
                auto paused = Pause(message);
                auto request = ReadRequest(message, path, query);
                auto alive = state->first->Alive;
                state->first->MainThread.Post([handler = state->second, alive, request, paused]() mutable {
                    if (!alive->load()) {
                        Detail::GlibThread::Invoke([paused] { Answer(paused, {503, "text/plain", ""}); });
                        return;
                    }
                    Serve(handler, std::move(request), paused).Forget();
                });
            },
            new std::pair<State*, std::shared_ptr<Handler>>(_state.get(), held),
            [](gpointer data) { delete static_cast<std::pair<State*, std::shared_ptr<Handler>>*>(data); });
        return true;
    });
}

void HttpServer::HandleSocket(const std::string& path, SocketHandler handler)
{
    auto* held = _state->SocketHandlers.emplace_back(std::make_unique<SocketHandler>(std::move(handler))).get();
    OnGlibThread<bool>([&] {
        soup_server_add_websocket_handler(
            _state->Server, path.c_str(), nullptr, nullptr,
            [](SoupServer*, SoupServerMessage* message, const char* path, SoupWebsocketConnection* connection,
               gpointer data) {
                auto* state = static_cast<std::pair<State*, SocketHandler*>*>(data);
                auto* uri = soup_server_message_get_uri(message);
                GHashTable* query = nullptr;
                if (const char* text = g_uri_get_query(uri))
                    query = g_uri_parse_params(text, -1, "&", G_URI_PARAMS_NONE, nullptr);
                auto request = ReadRequest(message, path, query);
                if (query)
                    g_hash_table_unref(query);
                auto socket = WebSocket::Adopt(connection, WebSocket::DefaultMaxMessageBytes);
                auto alive = state->first->Alive;
                state->first->MainThread.Post([handler = state->second, alive, request, socket]() mutable {
                    if (alive->load())
                        (*handler)(std::move(request), std::move(socket));
                });
            },
            new std::pair<State*, SocketHandler*>(_state.get(), held),
            [](gpointer data) { delete static_cast<std::pair<State*, SocketHandler*>*>(data); });
        return true;
    });
}

int HttpServer::Listen(int port)
{
    return OnGlibThread<int>([&] {
        GError* error = nullptr;
        auto options = static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY |
                                                            (_secure ? SOUP_SERVER_LISTEN_HTTPS : 0));
        if (!soup_server_listen_local(_state->Server, static_cast<guint>(port), options, &error)) {
            std::string reason = error ? error->message : "refused";
            if (error)
                g_error_free(error);
            throw std::runtime_error("could not listen on port " + std::to_string(port) + ": " + reason);
        }
        auto* uris = soup_server_get_uris(_state->Server);
        int chosen = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : port;
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        return chosen;
    });
}

} // namespace ViviruZI::inline Core
