#pragma once

#include "Engine/Headset/OpenXr/Session.h"
#include "Engine/Headset/TrackingState.h"

namespace ViviruZI::Engine::OpenXr {

/// Bare hands, where the runtime tracks them. Aim and pinch are worked out from the joints.
class Hands {
public:
    explicit Hands(const Session& session);

    /// Needs the head and the controllers of this frame: a hand that holds a controller is not bare.
    void Update(TrackingState& tracking, XrSpace base, XrTime time) const;

private:
    bool LocateJoints(std::size_t side, HandState& hand, XrSpace base, XrTime time) const;

    std::vector<Owned<XrHandTrackerEXT>> _trackers;
    PFN_xrLocateHandJointsEXT _locateJoints = nullptr;
};

} // namespace ViviruZI::Engine::OpenXr
