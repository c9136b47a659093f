#pragma once

#include "Core/Time/Clock.h"

namespace ViviruZI::AiConversation {

/// This very moment on the program's one clock: what the call's waits, limits and measurements count in. A limit counts
/// from the moment that its own wait began. The frame's time is where the frame began, which after a long frame lies
/// as far back as the frame ran: a wait begun in it would seem to have lasted that much already.
Duration CallTime();

} // namespace ViviruZI::AiConversation
