#pragma once

#include "Engine/Device/DeviceProfile.h"

#include <optional>
#include <string>

namespace ViviruZI::Engine {

/// `LightContent` and `DarkContent` are a transparent bar with icons of that shade.
enum class StatusBarStyle { LightContent, DarkContent, Hidden };

/// The running activity: its intents and its window. Each call may throw, as a call into Android may.
class IAndroidActivity {
public:
    virtual ~IAndroidActivity() = default;

    virtual std::optional<int> LaunchIntentExtra(const std::string& name) const = 0;
    virtual AndroidBuild Build() const = 0;

    /// Opens a web address in the system's browser.
    virtual void OpenUrl(const std::string& url) = 0;
    /// Opens this application's page of the system settings.
    virtual void OpenApplicationSettings() = 0;
    virtual void SetStatusBar(StatusBarStyle style) = 0;
};

} // namespace ViviruZI::Engine
