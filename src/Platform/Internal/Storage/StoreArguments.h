#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace ViviruZI::Platform {

/// Refuses to store nothing, or to store under no name.
template <class Container>
void RequireNotEmpty(const Container& value, std::string_view description)
{
    if (value.empty())
        throw std::invalid_argument(fmt::format("{} cannot be null or empty", description));
}

} // namespace ViviruZI::Platform
