/*
 * Declares the reader that turns OpenXR actions into controller states and sends vibration the
 * other way.
 */
#pragma once

#include "Engine/Headset/OpenXr/Session.h"
#include "Engine/Headset/TrackingState.h"

#include <map>

namespace ViviruZI::Engine::OpenXr {

/// The actions behind `ControllerState`, bound for Touch, PICO and simple controllers.
class Controllers {
public:
    enum class Action { Aim, Grip, Trigger, Squeeze, Thumbstick, Primary, Secondary, Menu, Vibration };

    explicit Controllers(const Session& session);

    // `time` is the moment for which the poses are located, relative to `base`.
    void Update(std::array<ControllerState, 2>& states, XrSpace base, XrTime time) const;
    void Vibrate(Hand hand, float amplitude, float seconds) const;

private:
    struct Side {
        XrPath Path;
        Owned<XrSpace> Aim;
        Owned<XrSpace> Grip;
    };

    void CreateActions(const std::array<XrPath, 2>& hands);
    void SuggestBindings() const;
    Owned<XrSpace> CreateSpace(Action action, XrPath hand) const;
    void Read(ControllerState& state, const Side& side, XrSpace base, XrTime time) const;

    // Only a reference, so the session must outlive this object.
    const Session& _session;
    // Declared before `_sides`, so that the spaces are destroyed before the set.
    Owned<XrActionSet> _set{nullptr, nullptr};
    /// Owned by the set.
    std::map<Action, XrAction> _actions;
    // Left, then right.
    std::vector<Side> _sides;
};

} // namespace ViviruZI::Engine::OpenXr
