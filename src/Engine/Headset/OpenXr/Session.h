#pragma once

#include "Engine/Headset/OpenXr/OpenXrApi.h"

#include <set>
#include <string>

namespace ViviruZI::Engine::OpenXr {

// Newer than the headers that we build with.
inline constexpr const char* LocalFloorExtension = "XR_EXT_local_floor";
inline constexpr const char* PicoControllersExtension = "XR_BD_controller_interaction";

/// The connection to the runtime: an instance, its headset, and a session on the current EGL context.
class Session {
public:
    /// Throws `std::runtime_error` with one line for the user.
    Session();

    XrInstance Instance() const { return _instance.get(); }
    XrSystemId System() const { return _system; }
    XrSession Get() const { return _session.get(); }

    bool HasExtension(const std::string& name) const { return _extensions.contains(name); }
    bool TracksPosition() const { return _tracksPosition; }
    bool TracksHands() const { return _tracksHands; }

    XrPath Path(const std::string& text) const;

    template <typename Pointer>
    Pointer Function(const char* name) const
    {
        PFN_xrVoidFunction function = nullptr;
        Check(xrGetInstanceProcAddr(Instance(), name, &function), "find an extension's function");
        return reinterpret_cast<Pointer>(function);
    }

private:
    void CreateInstance();
    void FindHeadset();
    void CreateSession();

    std::set<std::string> _extensions;
    Owned<XrInstance> _instance{nullptr, nullptr};
    XrSystemId _system = XR_NULL_SYSTEM_ID;
    Owned<XrSession> _session{nullptr, nullptr};
    bool _tracksPosition = false;
    bool _tracksHands = false;
};

} // namespace ViviruZI::Engine::OpenXr
