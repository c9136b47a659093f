/*
 * Answers questions about the session and the device from what the platform client holds at the
 * moment of the call; nothing is kept here.
 */
#include "Application/Presentation/Screens/Common/SessionFacts.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Core/Text/Strings.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/SessionState.h"

#include <algorithm>

namespace ViviruZI::Application {

using Platform::PlatformClient;

bool IsSessionOfType(const PlatformClient& platform, SessionType type)
{
    // Without claims the session is of no type, so this is false for each type asked about.
    const auto& claims = platform.Session()->Claims();
    return claims && claims->SessionType == type;
}

const std::optional<DeviceData>& DeviceRecord(const PlatformClient& platform)
{
    const auto& polled = platform.Device()->CurrentDevice();
    return polled ? polled : platform.Session()->Device();
}

DeviceRegistration RegistrationOf(const PlatformClient& platform)
{
    const auto& device = DeviceRecord(platform);
    return device ? device->Registration : DeviceRegistration::Unregistered;
}

bool CanDeleteDownloads(const PlatformClient& platform)
{
    // Deleting is allowed unless the record forbids it outright: a missing record and an unset
    // flag both allow it.
    const auto& device = DeviceRecord(platform);
    return !device || !device->DisableDeleteDownload.value_or(false);
}

bool IsPersonalSession(const PlatformClient& platform)
{
    // A session without claims passes both type checks, so then the user record alone decides.
    const auto& user = platform.Session()->User();
    return user && !user->IsAnonymous && !IsSessionOfType(platform, SessionType::Lms) &&
           !IsSessionOfType(platform, SessionType::Anonymous);
}

bool CanPlayOnAnotherDevice(const PlatformClient& platform)
{
    return IsPersonalSession(platform) && RegistrationOf(platform) == DeviceRegistration::Unregistered;
}

int GetHighscoreForDisplay(const PresenterDependencies& deps, const std::string& scenarioKey,
                           std::optional<int> serverHighscore)
{
    const auto& claims = deps.Platform->Session()->Claims();
    const bool isAnonymous =
        deps.RuntimeSettings->AccessType == AppConfig::AccessType::Anonymous || (claims && claims->IsAnonymous);
    // With 2 on the device and 3 from the server, a named user sees 3 and an anonymous one 2. The
    // 0 is the floor when neither has a score.
    return std::max(
        {0, LocalHighscoreHandler::GetHighScore(scenarioKey), isAnonymous ? 0 : serverHighscore.value_or(0)});
}

std::string FullName(const UserData& user)
{
    // The trim removes the space that is left over when one of the names is empty.
    return Trim(user.FirstName + ' ' + user.LastName);
}

} // namespace ViviruZI::Application
