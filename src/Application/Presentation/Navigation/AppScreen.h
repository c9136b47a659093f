#pragma once

#include "Core/Json/EnumTable.h"

namespace ViviruZI::Application {

enum class AppScreen {
    Welcome,
    FillCode,
    FillEmail,
    EmailSent,
    Demo,
    AcceptTerms,
    SharedDeviceWaiting,
    SharedDeviceSuccess,
    GroupPanel,
    Home,
    CourseDetails,
    ScenarioDetails,
    Settings,
    EditProfile,
    Player
};
EnumTable DescribeEnum(AppScreen);

constexpr bool IsLoggedInScreen(AppScreen screen)
{
    return screen >= AppScreen::Home && screen <= AppScreen::EditProfile;
}

/// Whether the screen opens over the one below it, which stays shown, instead of replacing it.
bool IsTabletOverlay(AppScreen screen);

} // namespace ViviruZI::Application
