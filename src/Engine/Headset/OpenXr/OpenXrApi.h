#pragma once

#include "Engine/Math/Geometry.h"

#include <openxr/openxr.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

// For this folder's sources only.
namespace ViviruZI::Engine::OpenXr {

/// Owns a handle together with the function that destroys it, which an extension only gives at run time.
template <typename Handle>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, XrResult (*)(Handle)>;

/// Throws `std::runtime_error`, naming the action and the result, unless it succeeded.
void Check(XrResult result, std::string_view action);

/// Calls `create(arguments..., &handle)`.
template <typename Handle, typename Create, typename... Arguments>
Owned<Handle> Make(std::string_view action, XrResult (*destroy)(Handle), Create create, Arguments... arguments)
{
    Handle handle = XR_NULL_HANDLE;
    Check(create(arguments..., &handle), action);
    return {handle, destroy};
}

/// Asks for the count and then for the items, with `list(capacity, &count, items)`.
template <typename Item, typename List>
std::vector<Item> Enumerate(std::string_view action, Item blank, List list)
{
    std::uint32_t count = 0;
    Check(list(0, &count, nullptr), action);
    std::vector<Item> items(count, blank);
    Check(list(count, &count, items.data()), action);
    return items;
}

// OpenXR is right-handed and looks along -z. Mirroring z is the whole difference.
Pose FromXr(const XrPosef& pose);
XrPosef ToXr(const Pose& pose);

/// Nothing when the runtime does not know which way `space` faces.
std::optional<Pose> Locate(XrSpace space, XrSpace base, XrTime time);

} // namespace ViviruZI::Engine::OpenXr
