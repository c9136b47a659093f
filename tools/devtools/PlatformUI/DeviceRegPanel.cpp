/*
 * Shows the device that a completed sign-in brought back and passes its registration mode to the
 * owner through a callback. The constructor builds the widgets once from the given AuthInfo, and
 * they are not redrawn afterwards. With a device, the continue button leads to OnContinue; without
 * one, the refresh button reloads the current device and on success goes straight to OnContinue.
 */
#include "DeviceRegPanel.h"

#include "Core/Json/EnumTable.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using namespace Platform;

DeviceRegPanel::DeviceRegPanel(std::shared_ptr<PlatformClient> platform, const Ref<>& parent, const AuthInfo& authInfo,
                               ModeCallback onModeResolved, StatusCallback onStatus)
    : TestPanel(std::move(platform), parent, std::move(onStatus)), _onModeResolved(std::move(onModeResolved))
{
    Build(authInfo);
}

std::string DeviceRegPanel::GetModeDescription(DeviceRegistration mode)
{
    switch (mode) {
    case DeviceRegistration::RegisteredTrainee: return "TRAINEE: User login required (6-digit code)";
    case DeviceRegistration::RegisteredAnonymous: return "ANONYMOUS: Direct content access";
    case DeviceRegistration::RegisteredGroup: return "GROUP: Select a user to continue";
    // Leaves the switch for the fallback text below, which also serves a value outside the
    // enumerators.
    case DeviceRegistration::Unregistered: break;
    }
    return fmt::format("Unknown mode: {}", mode);
}

std::string DeviceRegPanel::GetContinueButtonText(DeviceRegistration mode)
{
    switch (mode) {
    case DeviceRegistration::RegisteredTrainee: return "Continue to Login";
    case DeviceRegistration::RegisteredAnonymous: return "Continue to Content";
    case DeviceRegistration::RegisteredGroup: return "Select User";
    case DeviceRegistration::Unregistered: break;
    }
    return "Continue";
}

void DeviceRegPanel::Build(const AuthInfo& authInfo)
{
    AddLabel(_root, "Device Registration Complete", "font-size: 18px; font-weight: bold; margin-bottom: 10px");
    // Everything after this block dereferences Device, so the early return is required.
    if (!authInfo.Device) {
        AddLabel(_root, "ERROR: No device data received", "color: #b00020");
        AddButton(_root, "Refresh Device", [this] { RefreshAndResolve().Forget(); }, "margin-top: 10px");
        return;
    }
    const DeviceData& device = *authInfo.Device;
    AddLabel(_root, "Device: " + device.Name);
    AddLabel(_root, "Client: " + device.ClientName);
    AddLabel(_root, fmt::format("Mode: {}", device.Registration));
    AddLabel(_root, GetModeDescription(device.Registration), "margin-top: 10px; font-weight: bold");
    // Two groups with 2 and 3 users give "Groups: 2, Users: 5"; a user listed in two groups counts
    // twice.
    if (device.Registration == DeviceRegistration::RegisteredGroup && !device.Groups.empty()) {
        std::size_t users = 0;
        for (const auto& group : device.Groups)
            users += group.Users.size();
        AddLabel(_root, fmt::format("Groups: {}, Users: {}", device.Groups.size(), users));
    }
    // The lambda copies the whole device, because the reference points into the caller's AuthInfo,
    // which need not live until the press.
    AddButton(
        _root, GetContinueButtonText(device.Registration), [this, device] { OnContinue(device); }, "margin-top: 20px")
        ->SetName("device-continue");
}

void DeviceRegPanel::OnContinue(const DeviceData& device)
{
    if (_onModeResolved && !IsRemoved())
        _onModeResolved(device.Registration, device);
}

Task<> DeviceRegPanel::RefreshAndResolve()
{
    SetStatus("Refreshing device data...");
    const auto device = co_await _platform->Auth()->LoadCurrentDeviceAsync();
    // The panel may have been removed during the await, so this is checked before the status or
    // callback is used.
    if (IsRemoved())
        co_return;
    if (device.IsSuccess)
        OnContinue(device.Value);
    else
        SetStatus("Failed to load device: " + device.Error);
}

} // namespace ViviruZI::DevTools
