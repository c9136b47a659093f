#pragma once

#include "Core/Json/JsonFwd.h"
#include "Engine/Device/Device.h"

#include <map>
#include <vector>

// Android's services on a desktop. Their public members are for tests to arrange and to inspect.
namespace ViviruZI::Engine {

AndroidServices SimulateAndroid(const DeviceProfile& profile, const RuntimeOptions& options);

class SimulatedActivity : public IAndroidActivity {
public:
    SimulatedActivity(AndroidBuild build, bool opensBrowser)
        : BuildFields(std::move(build)), _opensBrowser(opensBrowser)
    {
    }

    /// From `IntentExtras`, or else from the environment variable NUVARO_INTENT_<NAME>.
    std::optional<int> LaunchIntentExtra(const std::string& name) const override;
    AndroidBuild Build() const override { return BuildFields; }
    /// Only http, https and mailto: the desktop would as readily run a file that an authored link names.
    void OpenUrl(const std::string& url) override;
    void OpenApplicationSettings() override { ++SettingsOpenedCount; }
    void SetStatusBar(StatusBarStyle style) override { StatusBar = style; }

    AndroidBuild BuildFields;
    std::map<std::string, int> IntentExtras;
    std::vector<std::string> OpenedUrls;
    int SettingsOpenedCount = 0;
    StatusBarStyle StatusBar = StatusBarStyle::DarkContent;

private:
    bool _opensBrowser;
};

class SimulatedStorage : public IAndroidStorage {
public:
    /// Creates both folders.
    SimulatedStorage(std::filesystem::path external, std::filesystem::path internal);

    std::optional<std::filesystem::path> ExternalFilesDir() const override;
    std::filesystem::path FilesDir() const override { return _internal; }
    std::int64_t AvailableBytes(const std::filesystem::path& path) const override;

    bool IsMounted = true;
    /// Replaces the real figure.
    std::optional<std::int64_t> FreeBytes;

private:
    std::filesystem::path _external;
    std::filesystem::path _internal;
};

/// As on Android, the second refusal of a permission is final, and the system remembers the answers across starts.
class SimulatedPermissions : public IAndroidPermissions {
public:
    /// Keeps the answers in `file`, or only while it lives when that is empty.
    explicit SimulatedPermissions(std::filesystem::path file = {});

    bool IsGranted(const std::string& permission) const override;
    bool ShouldShowRationale(const std::string& permission) const override;
    void Request(const std::string& permission, std::function<void(PermissionAnswer)> onAnswer) override;

    /// What the user does with the dialog; nothing leaves it open.
    std::optional<PermissionAnswer> UserAnswer = PermissionAnswer::Granted;

private:
    struct History {
        bool IsGranted = false;
        int Refusals = 0;

        static JsonMembers<History> JsonTable();
    };

    void Save() const;

    std::filesystem::path _file;
    std::map<std::string, History> _history;
};

class SimulatedCodecList : public IMediaCodecList {
public:
    std::vector<MediaCodecInfo> CodecInfos() const override { return Codecs; }

    std::vector<MediaCodecInfo> Codecs{{"simulated.decoder", false, true, {"video/avc", "video/hevc"}, 8192, 4320}};
};

class SimulatedVibrator : public IVibrator {
public:
    void Play(HapticPattern pattern) override { OnPlayed.Raise(pattern); }

    Event<HapticPattern> OnPlayed;
};

class SimulatedPicoEnterprise : public IPicoEnterprise {
public:
    explicit SimulatedPicoEnterprise(bool isAvailable) : IsAvailable(isAvailable) {}

    bool InitEnterpriseService() override { return IsAvailable; }
    void BindEnterpriseService(std::function<void(bool)> onBound) override { onBound(IsAvailable); }
    void SwitchSystemFunction(PicoSystemFunction function, bool on) override { Switches[function] = on; }
    std::string StateGetDeviceInfo(PicoDeviceInfo info) const override;

    bool IsAvailable;
    std::map<PicoSystemFunction, bool> Switches;
};

} // namespace ViviruZI::Engine
