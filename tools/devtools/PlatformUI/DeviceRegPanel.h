#pragma once

#include "TestPanel.h"

#include "Core/Async/Task.h"
#include "Platform/Records/AuthInfo.h"

namespace ViviruZI::DevTools {

/// What a sign-in that registered this device as shared gave, and the way on for the device's mode.
class DeviceRegPanel : public TestPanel, public std::enable_shared_from_this<DeviceRegPanel> {
public:
    using ModeCallback = std::function<void(DeviceRegistration, const DeviceData&)>;

    DeviceRegPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent,
                   const Platform::AuthInfo& authInfo, ModeCallback onModeResolved, StatusCallback onStatus);

    static std::string GetModeDescription(DeviceRegistration mode);
    static std::string GetContinueButtonText(DeviceRegistration mode);

private:
    void Build(const Platform::AuthInfo& authInfo);
    void OnContinue(const DeviceData& device);
    Task<> RefreshAndResolve();

    ModeCallback _onModeResolved;
};

} // namespace ViviruZI::DevTools
