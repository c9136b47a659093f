#pragma once

#include <optional>
#include <string>

namespace ViviruZI::inline Core::Detail {

/// Lets a `SoupMessage*` also trust the authorities in the file that `SSL_CERT_FILE` names, as curl does. The system's
/// own stay trusted, and nothing else relaxes the check: the dates and the host name must still hold.
void TrustAuthoritiesOf(void* message);

/// Why the message's server certificate was refused, in the words of `HttpFailure::Untrusted`; none if it was not.
std::optional<std::string> RefusalOf(void* message);

} // namespace ViviruZI::inline Core::Detail
