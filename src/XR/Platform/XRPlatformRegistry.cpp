/*
 * Keeps one shared plug-in in a file-level pointer that Register replaces and Unregister empties.
 * Current hands out a shared owner, so a caller's copy survives a later Unregister.
 */
#include "XR/Platform/XRPlatformRegistry.h"

#include "Core/Log.h"
#include "Core/Text/TypeName.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR::XRPlatformRegistry {
namespace {

std::shared_ptr<IXRPlatform> current;

} // namespace

std::shared_ptr<IXRPlatform> Current()
{
    return current;
}

void Register(std::shared_ptr<IXRPlatform> platform)
{
    current = std::move(platform);
    if (const auto* registered = current.get())
        Log::Info(Logs::XRPlatformRegistry, "Registered: {}", ShortTypeName(typeid(*registered)));
}

void Unregister()
{
    current.reset();
}

} // namespace ViviruZI::XR::XRPlatformRegistry
