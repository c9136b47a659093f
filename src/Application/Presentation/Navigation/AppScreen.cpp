/*
 * Gives the screens their names and decides which of them opens over another.
 */
#include "Application/Presentation/Navigation/AppScreen.h"

#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {

// The parameter has no name because only its type matters, to select this overload. Each
// enumerator has its row, so a new screen needs one too.
EnumTable DescribeEnum(AppScreen)
{
    using enum AppScreen;
    return {"AppScreen",
            {{Welcome, "Welcome"},
             {FillCode, "FillCode"},
             {FillEmail, "FillEmail"},
             {EmailSent, "EmailSent"},
             {Demo, "Demo"},
             {AcceptTerms, "AcceptTerms"},
             {SharedDeviceWaiting, "SharedDeviceWaiting"},
             {SharedDeviceSuccess, "SharedDeviceSuccess"},
             {GroupPanel, "GroupPanel"},
             {Home, "Home"},
             {CourseDetails, "CourseDetails"},
             {ScenarioDetails, "ScenarioDetails"},
             {Settings, "Settings"},
             {EditProfile, "EditProfile"},
             {Player, "Player"}}};
}

bool IsTabletOverlay(AppScreen screen)
{
    // The answer depends on the device: scenario details replace the screen below on a phone, but
    // open over it on a tablet or headset.
    return screen == AppScreen::ScenarioDetails && (Utils::DeviceDetect::IsTablet() || Utils::DeviceDetect::IsVR());
}

} // namespace ViviruZI::Application
