/*
 * Plain result records that tell the application which screen follows a start-up or a sign-out. A
 * default-built result of either kind leads to the login screen, and the factories of the start-up
 * result fill in only what their screen needs.
 */
#pragma once

#include "Data/Account/DeviceData.h"
#include "Data/Account/UserData.h"

#include <optional>
#include <string>
#include <utility>

namespace ViviruZI::Platform {

enum class SignOutAction { ShowLogin, ShowGroupSelection };

/// Where a sign-out leads.
struct SignOutResult {
    SignOutAction Action = SignOutAction::ShowLogin;
    std::optional<DeviceData> Device;
    std::string Error;
};

enum class StartupAction { ShowLogin, ShowContent, ShowGroupPanel };

/// Which screen the application opens with.
struct DeviceStartupResult {
    StartupAction Action = StartupAction::ShowLogin;
    std::optional<DeviceData> Device;
    std::optional<UserData> User;
    std::string Error;

    // Sets the error alone, so the action comes from the member default, `ShowLogin`; changing
    // that default would change this result too.
    static DeviceStartupResult Login(std::string error = {}) { return {.Error = std::move(error)}; }

    // The user is mandatory here, while the device may be absent.
    static DeviceStartupResult Content(std::optional<DeviceData> device, UserData user)
    {
        return {StartupAction::ShowContent, std::move(device), std::move(user)};
    }

    static DeviceStartupResult GroupPanel(DeviceData device)
    {
        return {StartupAction::ShowGroupPanel, std::move(device)};
    }
};

} // namespace ViviruZI::Platform
