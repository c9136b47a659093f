/*
 * Demangles a type's name through the C++ ABI, or keeps the raw name if that fails, then cuts off
 * template arguments and scopes.
 */
#include "Core/Text/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>

namespace ViviruZI::inline Core {

std::string ShortTypeName(std::type_index type)
{
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           std::free);
    std::string_view name = demangled ? demangled.get() : type.name();
    // Arguments go first because they may contain colons: "A::B<C::D>" becomes "A::B", then "B".
    name = name.substr(0, name.find('<'));
    const std::size_t scopeEnd = name.rfind(':');
    return std::string(scopeEnd == name.npos ? name : name.substr(scopeEnd + 1));
}

} // namespace ViviruZI::inline Core
