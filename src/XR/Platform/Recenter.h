#pragma once

#include "Core/Log.h"
#include "Engine/Headset/Headset.h"

namespace ViviruZI::XR {

/// Every maker recentres alike, under its own name in the log.
inline void RecenterHeadset(std::string_view platform)
{
    if (auto* headset = Engine::Headset::Current()) {
        headset->Recenter();
        Log::Info("[{}] Recentered", platform);
    } else {
        Log::Warning("[{}] No running XRInputSubsystem found for recenter", platform);
    }
}

} // namespace ViviruZI::XR
