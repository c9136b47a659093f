// libsoup and the dozen libraries it brings in (for HTTP/2, logins, international names, the public suffixes and the
// database of its cookies) are opened with the first WebSocket or server rather than when the program starts. Each
// function here stands in for libsoup's own of the same name.

#include "Core/Net/SoupLibrary.h"

#include <dlfcn.h>
#include <gmodule.h>
#include <libsoup/soup.h>
#include <link.h>

#include <cstdarg>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace ViviruZI::inline Core {
namespace {

/// The file that the loader would open for a library's name, from the folders it searches (those of
/// `LD_LIBRARY_PATH`, the program's run path and the system's); empty when it is in none of them.
std::string FindInLoaderPath(const char* file)
{
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::unique_ptr<Dl_serinfo, decltype(&std::free)> folders(static_cast<Dl_serinfo*>(std::malloc(size.dls_size)),
                                                              &std::free);
    *folders = size;
    if (dlinfo(program, RTLD_DI_SERINFO, folders.get()) != 0)
        return {};
    for (unsigned i = 0; i < folders->dls_cnt; ++i) {
        auto path = std::filesystem::path(folders->dls_serpath[i].dls_name) / file;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path.string();
    }
    return {};
}

/// libsoup's initialiser asks GModule whether another libsoup is loaded, and so takes GModule's lock while the
/// loader's lock is held for the opening. A thread in the middle of a GModule opening (GStreamer's start, its plug-ins,
/// GIO's modules) holds GModule's lock and waits for the loader's: opened with `dlopen` beside it, libsoup and that
/// thread would wait for each other for good. Opened through GModule, libsoup takes the two in GModule's order, and its
/// initialiser's lock is one that its thread holds already.
void* OpenThroughGModule(const char* file, std::string& reason)
{
    // By its full name: GModule would look for a bare name in the working folder first.
    const auto path = FindInLoaderPath(file);
    if (path.empty())
        return OpenWithLoader(file, reason); // only the loader's cache knows where it is
    if (!g_module_open(path.c_str(), G_MODULE_BIND_LOCAL)) {
        reason = g_module_error();
        return nullptr;
    }
    // The module stays open for good; its functions are found through the loader's handle of the same file.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

} // namespace

const LazyLibrary SoupLibrary{"libsoup-3.0.so.0", "WebSocket library",
                              [](const std::string& message) { throw std::runtime_error(message); },
                              OpenThroughGModule};

} // namespace ViviruZI::inline Core

using ViviruZI::SoupLibrary;

NUVARO_FORWARD(SoupLibrary, GBytes*, soup_message_body_flatten, SoupMessageBody*)
NUVARO_FORWARD(SoupLibrary, const char*, soup_message_get_reason_phrase, SoupMessage*)
NUVARO_FORWARD(SoupLibrary, SoupMessageHeaders*, soup_message_get_response_headers, SoupMessage*)
NUVARO_FORWARD(SoupLibrary, SoupStatus, soup_message_get_status, SoupMessage*)
NUVARO_FORWARD(SoupLibrary, GType, soup_message_get_type)
NUVARO_FORWARD(SoupLibrary, GUri*, soup_message_get_uri, SoupMessage*)
NUVARO_FORWARD(SoupLibrary, void, soup_message_headers_foreach, SoupMessageHeaders*, SoupMessageHeadersForeachFunc,
               gpointer)
NUVARO_FORWARD(SoupLibrary, void, soup_message_headers_append, SoupMessageHeaders*, const char*, const char*)
NUVARO_FORWARD(SoupLibrary, const char*, soup_message_headers_get_one, SoupMessageHeaders*, const char*)
NUVARO_FORWARD(SoupLibrary, SoupMessage*, soup_message_new, const char*, const char*)
NUVARO_FORWARD(SoupLibrary, void, soup_message_set_flags, SoupMessage*, SoupMessageFlags)
NUVARO_FORWARD(SoupLibrary, void, soup_server_add_handler, SoupServer*, const char*, SoupServerCallback, gpointer,
               GDestroyNotify)
NUVARO_FORWARD(SoupLibrary, void, soup_server_add_websocket_handler, SoupServer*, const char*, const char*, char**,
               SoupServerWebsocketCallback, gpointer, GDestroyNotify)
NUVARO_FORWARD(SoupLibrary, void, soup_server_disconnect, SoupServer*)
NUVARO_FORWARD(SoupLibrary, GType, soup_server_get_type)
NUVARO_FORWARD(SoupLibrary, GSList*, soup_server_get_uris, SoupServer*)
NUVARO_FORWARD(SoupLibrary, gboolean, soup_server_listen_local, SoupServer*, guint, SoupServerListenOptions, GError**)
NUVARO_FORWARD(SoupLibrary, const char*, soup_server_message_get_method, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, SoupMessageBody*, soup_server_message_get_request_body, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, SoupMessageHeaders*, soup_server_message_get_request_headers, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, SoupMessageHeaders*, soup_server_message_get_response_headers, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, GType, soup_server_message_get_type)
NUVARO_FORWARD(SoupLibrary, GUri*, soup_server_message_get_uri, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, void, soup_server_message_pause, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, void, soup_server_message_set_response, SoupServerMessage*, const char*, SoupMemoryUse,
               const char*, gsize)
NUVARO_FORWARD(SoupLibrary, void, soup_server_message_set_status, SoupServerMessage*, guint, const char*)
NUVARO_FORWARD(SoupLibrary, void, soup_server_message_unpause, SoupServerMessage*)
NUVARO_FORWARD(SoupLibrary, GType, soup_session_get_type)
NUVARO_FORWARD(SoupLibrary, SoupSession*, soup_session_new)
NUVARO_FORWARD(SoupLibrary, void, soup_session_websocket_connect_async, SoupSession*, SoupMessage*, const char*, char**,
               int, GCancellable*, GAsyncReadyCallback, gpointer)
NUVARO_FORWARD(SoupLibrary, SoupWebsocketConnection*, soup_session_websocket_connect_finish, SoupSession*,
               GAsyncResult*, GError**)
NUVARO_FORWARD(SoupLibrary, void, soup_websocket_connection_close, SoupWebsocketConnection*, gushort, const char*)
NUVARO_FORWARD(SoupLibrary, SoupWebsocketState, soup_websocket_connection_get_state, SoupWebsocketConnection*)
NUVARO_FORWARD(SoupLibrary, gushort, soup_websocket_connection_get_close_code, SoupWebsocketConnection*)
NUVARO_FORWARD(SoupLibrary, void, soup_websocket_connection_send_text, SoupWebsocketConnection*, const char*)
NUVARO_FORWARD(SoupLibrary, GQuark, soup_websocket_error_quark)

/// The options are the server's properties, set as libsoup itself sets them.
NUVARO_STAND_IN SoupServer* soup_server_new(const char* firstOption, ...)
{
    std::va_list values;
    va_start(values, firstOption);
    auto* server = g_object_new_valist(soup_server_get_type(), firstOption, values);
    va_end(values);
    return SOUP_SERVER(server);
}
