#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Platform {

/// JSON text fit for the log: the value of every member that holds a token, a secret, a password or a sign-in code is
/// replaced with "***". The text need not be well formed; a secret that breaks off is masked to the end.
std::string RedactSecrets(std::string_view body);

} // namespace ViviruZI::Platform
