#pragma once

#include "Engine/Rtc/Ice/IceUrl.h"
#include "Engine/Rtc/Ice/NameLookup.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// Which of several STUN servers the agent is to be given, and why the others were passed over.
struct StunChoice {
    /// With its numeric address, so that the agent looks nothing up again.
    std::optional<IceUrl> Answering;
    /// "the STUN server … is not used: its name was not found (…)", "… gave an answer that is not taken: …".
    std::vector<std::string> PassedOver;
};

/// The ICE agent takes one STUN server. Of several, it is given one that answers: each name is looked up, each
/// server asked for this device's address (a binding request, RFC 8489) as soon as its address is known, and the
/// first to answer with an address is taken.
///
/// Blocks for at most `limit`, name lookups included, and no longer once `stop` is readable: call it off the main
/// thread.
StunChoice FirstAnsweringStunServer(const std::vector<IceUrl>& servers, std::chrono::milliseconds limit, int stop = -1,
                                    const NameLookup::Resolver& resolver = NameLookup::SystemResolver);

} // namespace ViviruZI::Engine
