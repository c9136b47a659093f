#pragma once

#include "XR/Platform/IXRPlatform.h"

#include <functional>

namespace ViviruZI::XR::MetaXR {

namespace MetaXRPassthroughBridge {

/// Switches the passthrough layer. While it is empty, requests do nothing.
inline std::function<void(bool)> Activator;

} // namespace MetaXRPassthroughBridge

class MetaXRPlatform final : public IXRPlatform {
public:
    void Recenter() override;
    bool IsPassthroughSupported() const override;
    void SetPassthrough(bool enabled) override;
    DeviceCapabilities GetCapabilities() const override;
};

} // namespace ViviruZI::XR::MetaXR
