#pragma once

#include "XR/Input/ControllerHand.h"

#include <memory>

namespace ViviruZI::XR {

class IControllerPresence {
public:
    virtual ~IControllerPresence() = default;

    /// The headset knows of the controller, though it may lie on a table.
    virtual bool IsRegistered(ControllerHand hand) const = 0;
    virtual bool IsActive(ControllerHand hand) const = 0;
    virtual bool IsTracked(ControllerHand hand) const = 0;
};

/// Asks the headset.
class XRControllerPresence final : public IControllerPresence {
public:
    bool IsRegistered(ControllerHand hand) const override { return ControllerOf(hand).IsConnected; }
    bool IsActive(ControllerHand hand) const override { return IsRegistered(hand) && IsTracked(hand); }
    bool IsTracked(ControllerHand hand) const override { return ControllerOf(hand).IsTracked; }
};

namespace ControllerPresence {

const IControllerPresence& Real();
const IControllerPresence& Current();
/// Null goes back to the real one.
/// The tests put a headset's hands in and out of tracking through it.
void SetOverride(std::shared_ptr<const IControllerPresence> presence);

} // namespace ControllerPresence

} // namespace ViviruZI::XR
