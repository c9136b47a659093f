#pragma once

#include <fmt/format.h>

#include <stdexcept>

namespace ViviruZI::Script {

/// Why a command failed, for whoever wrote the script.
class ScriptError : public std::runtime_error {
public:
    template <typename... Args>
    explicit ScriptError(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<Args>(args)...))
    {
    }
};

} // namespace ViviruZI::Script
