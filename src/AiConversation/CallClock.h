#pragma once

#include "Core/Time/Clock.h"

namespace ViviruZI::AiConversation {

/// The frame's unscaled time since start-up: what the call's waits and limits count in.
Duration FrameTime();
/// The real time at this very moment since start-up: what the call's measurements count in.
Duration RealTime();

} // namespace ViviruZI::AiConversation
