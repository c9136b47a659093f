#pragma once

#include <functional>
#include <string>

namespace ViviruZI::Engine {

inline constexpr const char* RecordAudioPermission = "android.permission.RECORD_AUDIO";

enum class PermissionAnswer { Granted, Denied, Dismissed };

class IAndroidPermissions {
public:
    virtual ~IAndroidPermissions() = default;

    virtual bool IsGranted(const std::string& permission) const = 0;
    /// True after a refusal that still lets the application ask again.
    virtual bool ShouldShowRationale(const std::string& permission) const = 0;
    /// Shows the system's dialog. The answer comes on the main thread, or never.
    virtual void Request(const std::string& permission, std::function<void(PermissionAnswer)> onAnswer) = 0;
};

} // namespace ViviruZI::Engine
