#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Data/Account/DeviceData.h"
#include "Data/Account/SessionData.h"

// What several screens ask about the session and the device.
namespace ViviruZI::Application {

bool IsSessionOfType(const Platform::PlatformClient& platform, SessionType type);

/// The record of the last poll, or else that of the sign-in.
const std::optional<DeviceData>& DeviceRecord(const Platform::PlatformClient& platform);
DeviceRegistration RegistrationOf(const Platform::PlatformClient& platform);
bool CanDeleteDownloads(const Platform::PlatformClient& platform);

/// A named user who signed in by themselves, not by a group's link or from a learning-management system.
bool IsPersonalSession(const Platform::PlatformClient& platform);
bool CanPlayOnAnotherDevice(const Platform::PlatformClient& platform);

/// The best of the platform's stars and the device's. An anonymous user has only the device's.
int GetHighscoreForDisplay(const PresenterDependencies& deps, const std::string& scenarioKey,
                           std::optional<int> serverHighscore);

std::string FullName(const UserData& user);

} // namespace ViviruZI::Application
