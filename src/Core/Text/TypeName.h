#pragma once

#include <string>
#include <typeindex>

namespace ViviruZI::inline Core {

/// A type's name without its namespaces, for log lines and failure texts.
std::string ShortTypeName(std::type_index type);

} // namespace ViviruZI::inline Core
