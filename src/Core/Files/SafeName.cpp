/*
 * Tests a text for whatever would lead a path out of its folder.
 */
#include "Core/Files/SafeName.h"

#include "Core/Text/Strings.h"

#include <fmt/format.h>

#include <stdexcept>

namespace ViviruZI::inline Core {

bool IsSafeFileName(std::string_view name)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL in the set, where a plain literal would end at it.
    return name.find_first_of("/\\\0"sv) == std::string_view::npos && !Contains(name, "..") && name != ".";
}

std::string RequireSafeFileName(std::string_view name)
{
    if (!IsSafeFileName(name))
        throw std::invalid_argument(fmt::format("{:?} cannot be used in a file name", name));
    return std::string(name);
}

} // namespace ViviruZI::inline Core
