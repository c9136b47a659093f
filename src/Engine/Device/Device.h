#pragma once

#include "Core/Event.h"
#include "Engine/Audio/IVoiceProcessingUnit.h"
#include "Engine/Device/Android/IAndroidActivity.h"
#include "Engine/Device/Android/IAndroidPermissions.h"
#include "Engine/Device/Android/IAndroidStorage.h"
#include "Engine/Device/Android/IAndroidVoiceRecorder.h"
#include "Engine/Device/Android/IMediaCodecList.h"
#include "Engine/Device/Android/IPicoEnterprise.h"
#include "Engine/Device/Android/IVibrator.h"
#include "Engine/Device/DeviceProfile.h"
#include "Engine/Device/Screen.h"
#include "Engine/Input/MotionSensor.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ViviruZI::Engine {

struct RuntimeOptions;

/// Everything that a port to Android replaces. Tests may swap any of them.
struct AndroidServices {
    std::shared_ptr<IAndroidActivity> Activity;
    std::shared_ptr<IAndroidStorage> Storage;
    std::shared_ptr<IAndroidPermissions> Permissions;
    std::shared_ptr<IMediaCodecList> Codecs;
    std::shared_ptr<IVibrator> Vibrator;
    std::shared_ptr<IPicoEnterprise> PicoEnterprise;
    /// Null where there is none, as on a desktop: a conversation then records with the engine's microphone.
    std::shared_ptr<IAndroidVoiceRecorder> VoiceRecorder;
};

/// What the device says about itself, read once at the start.
struct SystemInfo {
    std::string Model;
    std::string OperatingSystem;
    /// The same at every start on this machine with this data root.
    std::string UniqueIdentifier;
    /// The user's language as a lower-case ISO 639-1 code; empty when unknown.
    std::string LanguageCode;
    int MemoryMegabytes = 0;
};

/// The phone, tablet or headset that the application believes it runs on.
class Device {
public:
    Device(const RuntimeOptions& options, Window& window);

    static Device& Current();

    DeviceType Kind() const { return _profile.Kind; }
    /// The name of the platform family.
    static constexpr const char* PlatformName = "Android";

    /// Both can be changed, for tests that need another model, language or service.
    SystemInfo& Info() { return _info; }
    AndroidServices& Android() { return _android; }
    /// The platform's unit that captures and plays in one echo-cancelling path; null where there is none, as on
    /// Android. Tests may swap it.
    std::shared_ptr<IVoiceProcessingUnit>& VoiceProcessing() { return _voiceProcessing; }

    Screen& GetScreen() { return _screen; }

    /// The external files folder, or the internal one while that is not mounted.
    std::filesystem::path PersistentDataPath() const;

    /// From 0 to 1; negative when there is no battery.
    float BatteryLevel() const;

    /// Null on a headset.
    MotionSensor* Gyroscope() { return IsHeadset(Kind()) ? nullptr : &_gyroscope; }
    MotionSensor* Accelerometer() { return IsHeadset(Kind()) ? nullptr : &_accelerometer; }

    /// The link that the application was opened with, or the last one handed to it since; empty without one.
    const std::string& LaunchUrl() const { return _launchUrl; }
    Event<const std::string&> OnDeepLinkActivated;
    void ActivateDeepLink(std::string url);

private:
    DeviceProfile _profile;
    SystemInfo _info;
    AndroidServices _android;
    std::shared_ptr<IVoiceProcessingUnit> _voiceProcessing;
    Screen _screen;
    MotionSensor _gyroscope;
    MotionSensor _accelerometer;
    std::string _launchUrl;
};

} // namespace ViviruZI::Engine
