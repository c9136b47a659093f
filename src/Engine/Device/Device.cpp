#include "Engine/Device/Device.h"

#include "Engine/Device/Simulated/HostMachine.h"
#include "Engine/Device/Simulated/SimulatedServices.h"
#include "Engine/Runtime/RuntimeOptions.h"

namespace ViviruZI::Engine {

namespace {

// Changes a copy, so the shared profile stays as it is. The model's override leaves `Build` alone,
// and the codename's changes only `Build.Device`.
DeviceProfile ProfileOf(const RuntimeOptions& options)
{
    DeviceProfile profile = DeviceProfile::Of(options.Device);
    if (!options.DeviceModel.empty())
        profile.Model = options.DeviceModel;
    if (!options.DeviceCodename.empty())
        profile.Build.Device = options.DeviceCodename;
    return profile;
}

} // namespace

// `_profile` must stay declared before the members that are built from it, since members are
// initialised in the order of their declaration.
Device::Device(const RuntimeOptions& options, Window& window)
    : _profile(ProfileOf(options)),
      _info{.Model = _profile.Model,
            .OperatingSystem = _profile.OperatingSystem,
            .UniqueIdentifier = HostMachine::Identifier(options.DataRoot.string()),
            .LanguageCode = HostMachine::LanguageCode(),
            .MemoryMegabytes = HostMachine::MemoryMegabytes()},
      _android(SimulateAndroid(_profile, options)),
      _screen(window, _profile),
      _launchUrl(options.LaunchUrl)
{
}

std::filesystem::path Device::PersistentDataPath() const
{
    const auto external = _android.Storage->ExternalFilesDir();
    return external ? *external : _android.Storage->FilesDir();
}

float Device::BatteryLevel() const
{
    // Each of these devices has a battery, even where the machine that plays it has none.
    return HostMachine::BatteryLevel().value_or(1.0f);
}

void Device::ActivateDeepLink(std::string url)
{
    // Stored before the event is raised, so that a handler that asks LaunchUrl gets the new link.
    _launchUrl = url;
    OnDeepLinkActivated.Raise(url);
}

} // namespace ViviruZI::Engine
