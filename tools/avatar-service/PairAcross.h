#pragma once

#include "BrowserPeer.h"

#include "Core/Async/Task.h"
#include "Core/Json/JsonValue.h"

#include <memory>
#include <string>

namespace ViviruZI::AvatarService {

/// Two peer connections of the browser's own, one in each of two browsers on either side of a network, that call each
/// other as the player and the far end do: the near one offers, with the ICE servers it is given, and the far one
/// answers. Each sends its fake microphone's tone, the far one clicks into it every two seconds, and each measures
/// what arrives, in the same way that a call's measures are taken (see browser-peer/across.js). The reference that a
/// call across the same network is held to.
class PairAcross : public std::enable_shared_from_this<PairAcross> {
public:
    PairAcross(std::shared_ptr<BrowserPeer> near, std::shared_ptr<BrowserPeer> far, std::string id);

    /// `request`: "seconds" to measure for, "iceServers" and "iceTransportPolicy" of the near peer. Gives
    /// {"near": …, "far": …}, what each peer measured; throws `std::runtime_error` when either failed.
    Task<JsonValue> Measure(JsonValue request);

private:
    std::shared_ptr<BrowserPeer> _near;
    std::shared_ptr<BrowserPeer> _far;
    std::string _id;
};

} // namespace ViviruZI::AvatarService
