#pragma once

namespace ViviruZI::inline Core::Detail {

/// Lets a `SoupMessage*` also trust the authorities in the file that `SSL_CERT_FILE` names, as curl does. The system's
/// own stay trusted, and nothing else relaxes the check: the host name must still match.
void TrustAuthoritiesOf(void* message);

} // namespace ViviruZI::inline Core::Detail
