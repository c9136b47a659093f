#include "Core/Net/TlsTrust.h"

#include "Core/Http/TrustedAuthorities.h"

#include <libsoup/soup.h>

namespace ViviruZI::inline Core::Detail {
namespace {

constexpr const char* RefusalKey = "nuvaro-certificate-refusal";

GTlsDatabase* ExtraAuthorities()
{
    // Read once, like the system's own; a file that does not load trusts nothing more, and is logged as such.
    static GTlsDatabase* database = []() -> GTlsDatabase* {
        const auto& authorities = TrustedAuthorities::FromEnvironment();
        if (authorities.IsEmpty())
            return nullptr;
        GError* error = nullptr;
        auto* loaded = g_tls_file_database_new(authorities.File().c_str(), &error);
        if (error)
            g_error_free(error);
        return loaded;
    }();
    return database;
}

std::string_view ReasonOf(GTlsCertificateFlags flags)
{
    // In the order that the checks are made: the chain first, the name last.
    if (flags & G_TLS_CERTIFICATE_UNKNOWN_CA)
        return CertificateProblem::UnknownAuthority;
    if (flags & G_TLS_CERTIFICATE_EXPIRED)
        return CertificateProblem::Expired;
    if (flags & G_TLS_CERTIFICATE_NOT_ACTIVATED)
        return CertificateProblem::NotYetValid;
    if (flags & G_TLS_CERTIFICATE_BAD_IDENTITY)
        return CertificateProblem::WrongHost;
    return "it is not valid";
}

gboolean AcceptCertificate(SoupMessage* message, GTlsCertificate* certificate, GTlsCertificateFlags errors, gpointer)
{
    if (auto* database = ExtraAuthorities()) {
        auto* uri = soup_message_get_uri(message);
        auto* identity = g_network_address_new(g_uri_get_host(uri), static_cast<guint16>(g_uri_get_port(uri)));
        GError* error = nullptr;
        auto flags = g_tls_database_verify_chain(database, certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                                 G_SOCKET_CONNECTABLE(identity), nullptr, G_TLS_DATABASE_VERIFY_NONE,
                                                 nullptr, &error);
        g_object_unref(identity);
        if (error)
            g_error_free(error);
        else if (flags == 0)
            return true;
        // When the chain is one of ours, what else is wrong with it says more than the system's unknown authority.
        else if (!(flags & G_TLS_CERTIFICATE_UNKNOWN_CA))
            errors = flags;
    }
    g_object_set_data_full(G_OBJECT(message), RefusalKey, g_strdup(DescribeRefusal(ReasonOf(errors)).c_str()), g_free);
    return false;
}

/// A server that agreed on less than TLS 1.2 is left before anything is written to it: the request would carry
/// what only the server is meant to read.
void CheckProtocol(SoupMessage* message, GSocketClientEvent event, GIOStream* connection, gpointer)
{
    if (event != G_SOCKET_CLIENT_TLS_HANDSHAKED || !G_IS_TLS_CONNECTION(connection))
        return;
    const auto version = g_tls_connection_get_protocol_version(G_TLS_CONNECTION(connection));
    if (version == G_TLS_PROTOCOL_VERSION_TLS_1_2 || version == G_TLS_PROTOCOL_VERSION_TLS_1_3)
        return;
    g_object_set_data_full(G_OBJECT(message), RefusalKey, g_strdup(std::string(OutdatedProtocol).c_str()), g_free);
    g_io_stream_close(connection, nullptr, nullptr);
}

} // namespace

void TrustAuthoritiesOf(void* message)
{
    g_signal_connect(message, "accept-certificate", G_CALLBACK(AcceptCertificate), nullptr);
    g_signal_connect(message, "network-event", G_CALLBACK(CheckProtocol), nullptr);
}

std::optional<std::string> RefusalOf(void* message)
{
    const auto* refusal = static_cast<const char*>(g_object_get_data(G_OBJECT(message), RefusalKey));
    return refusal ? std::optional<std::string>(refusal) : std::nullopt;
}

} // namespace ViviruZI::inline Core::Detail
