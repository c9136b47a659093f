#include "Core/Net/TlsTrust.h"

#include <libsoup/soup.h>

#include <cstdlib>

namespace ViviruZI::inline Core::Detail {
namespace {

GTlsDatabase* ExtraAuthorities()
{
    // Read once, like the system's own; a file that does not load trusts nothing more.
    static GTlsDatabase* database = []() -> GTlsDatabase* {
        const char* file = std::getenv("SSL_CERT_FILE");
        if (!file || !*file)
            return nullptr;
        GError* error = nullptr;
        auto* loaded = g_tls_file_database_new(file, &error);
        if (error)
            g_error_free(error);
        return loaded;
    }();
    return database;
}

gboolean AcceptCertificate(SoupMessage* message, GTlsCertificate* certificate, GTlsCertificateFlags, gpointer)
{
    auto* database = ExtraAuthorities();
    if (!database)
        return false;
    auto* uri = soup_message_get_uri(message);
    auto* identity = g_network_address_new(g_uri_get_host(uri), static_cast<guint16>(g_uri_get_port(uri)));
    GError* error = nullptr;
    auto flags = g_tls_database_verify_chain(database, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                             G_SOCKET_CONNECTABLE(identity), nullptr, G_TLS_DATABASE_VERIFY_NONE,
                                             nullptr, &error);
    g_object_unref(identity);
    if (error) {
        g_error_free(error);
        return false;
    }
    return flags == 0;
}

} // namespace

void TrustAuthoritiesOf(void* message)
{
    g_signal_connect(message, "accept-certificate", G_CALLBACK(AcceptCertificate), nullptr);
}

} // namespace ViviruZI::inline Core::Detail
