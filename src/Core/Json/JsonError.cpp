/*
 * Builds the path of an error from the innermost step outwards.
 */
#include "Core/Json/JsonError.h"

#include <utility>

#include <fmt/format.h>

namespace ViviruZI::inline Core {

JsonError::JsonError(std::string reason) : _reason(std::move(reason)), _message(_reason) {}

void JsonError::EncloseInMember(std::string_view key)
{
    Enclose(std::string(key));
}

void JsonError::EncloseInItem(std::size_t index)
{
    Enclose(fmt::format("[{}]", index));
}

void JsonError::Enclose(std::string step)
{
    // "video" enclosed in item 2 gives "[2].video"; enclosing that in "scenes" adds no dot and
    // gives "scenes[2].video".
    if (!_path.empty() && !_path.starts_with('[')) {
        step += '.';
    }
    _path.insert(0, step);
    // Starts again from `_reason`, so that repeated enclosing leaves one "at".
    _message = fmt::format("{} at '{}'", _reason, _path);
}

} // namespace ViviruZI::inline Core
