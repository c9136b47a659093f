/*
 * Builds the Android services of a simulated device and answers for them. `SimulateAndroid` joins
 * them from the profile and the options, while environment variables can supply the free space and
 * the intent extras. Permissions carry state between starts: the constructor loads the history,
 * `Request` changes and saves it, and the two queries read it.
 */
#include "Engine/Device/Simulated/SimulatedServices.h"

#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Json/JsonMember.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Device/Simulated/HostMachine.h"
#include "Engine/LogCategories.h"
#include "Engine/Runtime/RuntimeOptions.h"

#include <algorithm>

namespace ViviruZI::Engine {

AndroidServices SimulateAndroid(const DeviceProfile& profile, const RuntimeOptions& options)
{
    auto storage = std::make_shared<SimulatedStorage>(options.DataRoot, options.InternalRoot);
    if (const char* free = std::getenv("NUVARO_FREE_BYTES")) {
        storage->FreeBytes = ParseInt64(free);
        if (!storage->FreeBytes)
            Log::Warning(Logs::Device,
                         "NUVARO_FREE_BYTES is not a number of bytes, so the free space is the computer's");
    }
    // A headless run gets an activity that records addresses but starts no browser. Without a
    // system folder the permissions get an empty path, which keeps them in memory only.
    return {
        .Activity = std::make_shared<SimulatedActivity>(profile.Build, !options.Headless),
        .Storage = std::move(storage),
        .Permissions = std::make_shared<SimulatedPermissions>(
            options.SystemFolder.empty() ? std::filesystem::path() : options.SystemFolder / "permissions.json"),
        .Codecs = std::make_shared<SimulatedCodecList>(),
        .Vibrator = std::make_shared<SimulatedVibrator>(),
        .PicoEnterprise = std::make_shared<SimulatedPicoEnterprise>(profile.Kind == DeviceType::Pico),
    };
}

std::optional<int> SimulatedActivity::LaunchIntentExtra(const std::string& name) const
{
    if (const auto extra = IntentExtras.find(name); extra != IntentExtras.end())
        return extra->second;
    // The name is put in capitals first, so an extra called `level` is looked up as
    // NUVARO_INTENT_LEVEL.
    const char* value = std::getenv(("NUVARO_INTENT_" + ToUpper(name)).c_str());
    return value ? ParseInt(value) : std::nullopt;
}

void SimulatedActivity::OpenUrl(const std::string& url)
{
    const auto hasScheme = [&](std::string_view scheme) { return StartsWithIgnoreCase(url, scheme); };
    if (!hasScheme("https://") && !hasScheme("http://") && !hasScheme("mailto:")) {
        Log::Warning(Logs::Device, "Not opening an address that is not a web address");
        return;
    }
    // Recorded before the browser is tried, so the address is listed in a headless run and after a
    // failed start too.
    OpenedUrls.push_back(url);
    // The query may carry a sign-in code.
    Log::Info(Logs::Device, "Opening {} in the browser", url.substr(0, url.find_first_of("?#")));
    // A browser that does not start is only logged; the caller is not told.
    try {
        if (_opensBrowser)
            HostMachine::OpenInBrowser(url);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Device, "The browser did not open: {}", error.what());
    }
}

SimulatedStorage::SimulatedStorage(std::filesystem::path external, std::filesystem::path internal)
    : _external(std::move(external)), _internal(std::move(internal))
{
    // An empty path stands for a folder that is not wanted and is skipped.
    for (const auto& folder : {_external, _internal})
        if (!folder.empty())
            Files::CreateDirectories(folder);
}

std::optional<std::filesystem::path> SimulatedStorage::ExternalFilesDir() const
{
    return IsMounted ? std::optional(_external) : std::nullopt;
}

std::int64_t SimulatedStorage::AvailableBytes(const std::filesystem::path& path) const
{
    // `FreeBytes` answers for every path alike. Without it the file system is asked, and `space`
    // throws for a path that does not exist.
    return FreeBytes ? *FreeBytes : static_cast<std::int64_t>(std::filesystem::space(path).available);
}

JsonMembers<SimulatedPermissions::History> SimulatedPermissions::History::JsonTable()
{
    // These names are the format of the permissions file, so changing one affects files that were
    // saved before.
    return {{"granted", &History::IsGranted}, {"refusals", &History::Refusals}};
}

SimulatedPermissions::SimulatedPermissions(std::filesystem::path file) : _file(std::move(file))
{
    if (_file.empty())
        return;
    try {
        if (const auto text = Files::ReadIfExists(_file))
            _history = Json::Read<std::map<std::string, History>>(*text);
    } catch (const std::exception& error) {
        // As a reinstalled application, which has been granted nothing yet.
        Log::Warning(Logs::Device, "The permissions that were given cannot be read, so none are: {}", error.what());
    }
}

// A failure to write leaves the answers in memory, where they hold until the end of this run.
void SimulatedPermissions::Save() const
{
    if (_file.empty())
        return;
    try {
        Files::CreateDirectories(_file.parent_path());
        Files::Replace(_file, Json::Write(_history));
    } catch (const std::exception& error) {
        Log::Warning(Logs::Device, "The permissions that were given cannot be kept for the next start: {}",
                     error.what());
    }
}

bool SimulatedPermissions::IsGranted(const std::string& permission) const
{
    return _history.contains(permission) && _history.at(permission).IsGranted;
}

bool SimulatedPermissions::ShouldShowRationale(const std::string& permission) const
{
    // True after exactly one refusal: with none the user has not been asked, and with two the
    // answer is final.
    return _history.contains(permission) && !IsGranted(permission) && _history.at(permission).Refusals == 1;
}

void SimulatedPermissions::Request(const std::string& permission, std::function<void(PermissionAnswer)> onAnswer)
{
    // The dialog of a desktop is the capture device itself: without one there is nothing to grant, and the user has
    // refused nothing.
    if (permission == RecordAudioPermission && !IsGranted(permission) && Microphone::DeviceNames().empty()) {
        Log::Info(Logs::Microphone, "no capture device — the permission is refused");
        // Answered without touching the history, so it does not count towards the two refusals,
        // and a microphone plugged in later can still be granted.
        onAnswer(PermissionAnswer::Denied);
        return;
    }
    // A first request creates an entry with no grant and no refusals, which both queries read as
    // never asked.
    History& history = _history[permission];
    // Settled either way, so `UserAnswer` is not consulted: a granted permission stays granted,
    // and after two refusals even a willing user is not asked.
    if (history.IsGranted || history.Refusals >= 2) {
        onAnswer(history.IsGranted ? PermissionAnswer::Granted : PermissionAnswer::Denied);
    } else if (UserAnswer) {
        history.IsGranted = UserAnswer == PermissionAnswer::Granted;
        // Adds one for a denial and nothing otherwise. Two denials in a row take the count from 0
        // to 2, and the third request is refused above.
        history.Refusals += UserAnswer == PermissionAnswer::Denied;
        Save();
        // Called last, so a callback that queries or requests the permission again finds the new
        // answer in place. With no `UserAnswer` the callback is not called at all.
        onAnswer(*UserAnswer);
    }
}

std::string SimulatedPicoEnterprise::StateGetDeviceInfo(PicoDeviceInfo info) const
{
    return info == PicoDeviceInfo::EquipmentModel ? "PICO 4" : "5.0.0 (simulated)";
}

} // namespace ViviruZI::Engine
