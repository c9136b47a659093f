#pragma once

#include "XR/Platform/IXRPlatform.h"

#include <memory>

/// Holds the plug-in of the headset that the player runs on.
namespace ViviruZI::XR::XRPlatformRegistry {

/// Null until a plug-in has started, and on a phone or a tablet.
std::shared_ptr<IXRPlatform> Current();
/// The last registration wins.
void Register(std::shared_ptr<IXRPlatform> platform);
void Unregister();

} // namespace ViviruZI::XR::XRPlatformRegistry
