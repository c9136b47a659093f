#pragma once

#include <optional>
#include <string>

namespace ViviruZI::inline Core {

/// An absolute http or https address.
struct Url {
    /// Nothing for a malformed or relative address, or one of another scheme.
    static std::optional<Url> Parse(const std::string& text);

    /// The whole address, with blanks and characters beyond ASCII escaped.
    std::string Text;
    std::string Host;
    /// Scheme, host and, when the address names one, port: "http://localhost:4000".
    std::string Origin;
};

} // namespace ViviruZI::inline Core
