/*
 * Sets the contract between shared XR code and a headset plug-in. The capabilities default to no
 * ability at all, so a plug-in fills in only what it has.
 */
#pragma once

#include <string>

namespace ViviruZI::XR {

struct DeviceCapabilities {
    bool Is6DoF = false;
    bool HasHandTracking = false;
    bool HasStereoPassthrough = false;
    int ControllerCount = 0;
    std::string DeviceModel;
};

/// What a headset maker's plug-in provides.
class IXRPlatform {
public:
    virtual ~IXRPlatform() = default;

    virtual void Recenter() = 0;
    virtual bool IsPassthroughSupported() const = 0;
    virtual void SetPassthrough(bool enabled) = 0;
    virtual DeviceCapabilities GetCapabilities() const = 0;
};

} // namespace ViviruZI::XR
