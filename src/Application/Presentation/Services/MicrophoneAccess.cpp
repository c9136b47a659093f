/*
 * Works out whether the app may record by combining Android's permission answers with a stored
 * flag that tells whether the user was ever asked. A request sets that flag, shows the system's
 * question and then reads the state afresh instead of relying on the answer it was handed.
 */
#include "Application/Presentation/Services/MicrophoneAccess.h"

#include "Application/LogCategories.h"
#include "Core/Async/Combinators.h"
#include "Core/Log.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Device/Device.h"
#include "Utils/LocalPrefs.h"

namespace ViviruZI::Application::MicrophoneAccess {
namespace {

using Engine::RecordAudioPermission;

constexpr auto AnswerTimeout = 60s;
constexpr Utils::LocalPrefs::Pref<bool> HasAsked{"ViviruZI_MicrophoneAsked", false};

Engine::IAndroidPermissions& Permissions()
{
    return *Engine::Device::Current().Android().Permissions;
}

} // namespace

MicrophoneState State()
{
    if (Permissions().IsGranted(RecordAudioPermission))
        return MicrophoneState::Granted;
    // Android gives no rationale both before the first request and after a lasting refusal. The
    // flag tells the two apart: false with HasAsked set means blocked.
    const bool isBlocked = HasAsked.Get() && !Permissions().ShouldShowRationale(RecordAudioPermission);
    return isBlocked ? MicrophoneState::TurnedOff : MicrophoneState::CanAsk;
}

bool IsPresent()
{
    return !Engine::Microphone::DeviceNames().empty();
}

Task<bool> RequestAsync()
{
    if (State() == MicrophoneState::Granted)
        co_return true;
    if (!IsPresent()) {
        Log::Info(Logs::Microphone, "no capture device — nothing to ask for");
        co_return false;
    }
    // Set only after the microphone check, or a device that was never asked could look blocked.
    // The flush stores it before the system's question appears.
    HasAsked.Set(true);
    Preferences::Current().Flush();

    const TaskCompletionSource<> answered;
    // The callback holds its own copy of the source, so an answer after the timeout still has
    // something to complete.
    Permissions().Request(RecordAudioPermission, [answered](Engine::PermissionAnswer) { answered.TrySetResult(); });
    co_await CompletesWithin(answered.GetTask(), AnswerTimeout);

    const bool isGranted = State() == MicrophoneState::Granted;
    Log::Info(Logs::Microphone, "{}", isGranted ? "granted" : "refused");
    co_return isGranted;
}

void OpenSettings()
{
    Log::Info(Logs::Microphone, "opening the app's settings");
    try {
        Engine::Device::Current().Android().Activity->OpenApplicationSettings();
    } catch (const std::exception& error) {
        Log::Warning(Logs::Microphone, "could not open the app's settings: {}", error.what());
    }
}

} // namespace ViviruZI::Application::MicrophoneAccess
