#pragma once

#include "Engine/Headset/OpenXr/Session.h"

namespace ViviruZI::Engine::OpenXr {

/// The space in which all poses are given, with its origin on the floor whichever reference spaces there are.
class TrackingSpace {
public:
    explicit TrackingSpace(const Session& session);

    XrSpace Get() const { return _space.get(); }
    XrReferenceSpaceType Type() const { return _type; }

    std::optional<Pose> LocateHead(XrTime time) const { return Locate(_head.get(), Get(), time); }

    /// Moves the origin under a head that has this pose now, and turns it the way that head faces.
    void CenterOn(const Pose& head);
    /// Goes back to the runtime's own origin.
    void Reset();

private:
    Owned<XrSpace> Create(XrReferenceSpaceType type, const Pose& origin) const;

    const Session& _session;
    XrReferenceSpaceType _type;
    Pose _origin;
    Owned<XrSpace> _space{nullptr, nullptr};
    Owned<XrSpace> _head;
};

} // namespace ViviruZI::Engine::OpenXr
