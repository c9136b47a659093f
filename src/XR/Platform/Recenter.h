#pragma once

#include "Core/Log.h"
#include "Engine/Headset/Headset.h"

namespace ViviruZI::XR {

/// Every maker recentres alike, under its own name in the log.
inline void RecenterHeadset(const Log::Category& platform)
{
    if (auto* headset = Engine::Headset::Current()) {
        headset->Recenter();
        Log::Info(platform, "Recentered");
    } else {
        Log::Warning(platform, "No running XRInputSubsystem found for recenter");
    }
}

} // namespace ViviruZI::XR
