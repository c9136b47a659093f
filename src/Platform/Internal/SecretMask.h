#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Platform {

/// JSON text fit for the log: the value of every member that holds a token, a secret, a password or a sign-in code is
/// replaced with "***". The text need not be well formed; a secret that breaks off is masked to the end.
std::string RedactSecrets(std::string_view body);

/// An e-mail address fit for the log at info level: its first character and its domain, as "r***@example.com".
std::string MaskEmail(std::string_view address);

} // namespace ViviruZI::Platform
