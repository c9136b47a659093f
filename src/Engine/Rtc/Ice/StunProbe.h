#pragma once

#include "Engine/Rtc/Ice/IceUrl.h"

#include <chrono>
#include <optional>
#include <vector>

namespace ViviruZI::Engine {

/// The ICE agent takes one STUN server. Of several, it is given one that answers: each is asked for this device's
/// address (a binding request, RFC 8489), all at once, and the first to answer is taken.
///
/// Blocks for at most `limit`, name lookups included: call it off the main thread.
std::optional<IceUrl> FirstAnsweringStunServer(const std::vector<IceUrl>& servers, std::chrono::milliseconds limit);

} // namespace ViviruZI::Engine
