#pragma once

#include "Core/Support/TestLoop.h"
#include "Engine/Rtc/PeerConnection.h"

namespace ViviruZI::Testing {

/// The caller offers and the callee answers, each description set on both sides, as a service's signalling would.
void Negotiate(TestLoop& loop, Engine::PeerConnection& caller, Engine::PeerConnection& callee);

} // namespace ViviruZI::Testing
