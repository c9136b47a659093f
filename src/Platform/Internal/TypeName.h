#pragma once

#include <string>
#include <typeindex>

namespace ViviruZI::Platform {

/// A type's name without its namespaces, for log lines and failure texts.
std::string ShortTypeName(std::type_index type);

} // namespace ViviruZI::Platform
