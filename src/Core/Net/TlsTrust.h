#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::inline Core::Detail {

/// Why a server that speaks nothing newer than TLS 1.1 is refused; free of digits, like the certificate refusals.
inline constexpr std::string_view OutdatedProtocol = "The server speaks only an outdated version of TLS";

/// Lets a `SoupMessage*` also trust the authorities in the file that `SSL_CERT_FILE` names, as curl does. The system's
/// own stay trusted, and nothing else relaxes the check: the dates and the host name must still hold. A server that
/// agrees on less than TLS 1.2 is refused, as curl refuses it, before the request leaves.
void TrustAuthoritiesOf(void* message);

/// Why the message's server was refused: its certificate, in the words of `HttpFailure::Untrusted`, or its protocol
/// (`OutdatedProtocol`); none if it was not.
std::optional<std::string> RefusalOf(void* message);

} // namespace ViviruZI::inline Core::Detail
