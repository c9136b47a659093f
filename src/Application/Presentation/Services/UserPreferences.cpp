/*
 * Forwards each getter and setter straight to a variable of the local preferences. The object has
 * no state of its own, so all instances see the same values, and a change shows at the next read.
 */
#include "Application/Presentation/Services/UserPreferences.h"

#include "Utils/LocalPrefs.h"

namespace ViviruZI::Application {

using namespace Utils::LocalPrefs::Variables;

MediaSize UserPreferences::Quality() const
{
    return SelectedMediaSize.Get();
}

void UserPreferences::SetQuality(MediaSize quality)
{
    SelectedMediaSize.Set(quality);
}

std::optional<std::string> UserPreferences::SelectedGroupId() const
{
    return SelectedGroup.Get();
}

void UserPreferences::SetSelectedGroupId(const std::optional<std::string>& id)
{
    SelectedGroup.Set(id);
}

bool UserPreferences::VoiceControlEnabled() const
{
    return VoiceControlIsActive.Get();
}

void UserPreferences::SetVoiceControlEnabled(bool enabled)
{
    VoiceControlIsActive.Set(enabled);
}

} // namespace ViviruZI::Application
