/*
 * Declares the Pico implementation of IXRPlatform, a class without state that can be handed to
 * XRPlatformRegistry.
 */
#pragma once

#include "XR/Platform/IXRPlatform.h"

namespace ViviruZI::XR::PicoXR {

class PicoPlatform final : public IXRPlatform {
public:
    void Recenter() override;
    bool IsPassthroughSupported() const override;
    void SetPassthrough(bool enabled) override;
    DeviceCapabilities GetCapabilities() const override;
};

} // namespace ViviruZI::XR::PicoXR
