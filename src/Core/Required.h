#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace ViviruZI::inline Core {

/// Passes a constructor's dependency through, or throws `std::invalid_argument` naming the one that is missing.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> dependency, const char* name)
{
    if (!dependency)
        throw std::invalid_argument(std::string("Missing argument: ") + name);
    return dependency;
}

} // namespace ViviruZI::inline Core
