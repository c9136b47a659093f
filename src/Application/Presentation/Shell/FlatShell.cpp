/*
 * Serves a flat screen by lending out parts of the menu surface and by switching the main camera's
 * background: white around the menu, black in the player.
 */
#include "Application/Presentation/Shell/FlatShell.h"

#include "Application/Presentation/Services/DeviceHapticService.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Data/Services/NullFeedback.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Rendering/Camera.h"

namespace ViviruZI::Application {
namespace {

void ClearWith(Engine::Color color)
{
    // Without a main camera the colour is not kept for later; the call has no effect.
    if (auto* camera = Engine::Camera::Main()) {
        camera->SetClearMode(Engine::CameraClear::SolidColor);
        camera->SetBackgroundColor(color);
    }
}

} // namespace

FlatShell::FlatShell(std::shared_ptr<MenuSurface> menu) : _menu(std::move(menu))
{
    ClearWith(Engine::Colors::White);
}

std::shared_ptr<IHapticService> FlatShell::Haptics() const
{
    return std::make_shared<DeviceHapticService>(Engine::Device::Current().Android().Vibrator);
}

std::shared_ptr<IAudioFeedbackService> FlatShell::AudioFeedback() const
{
    return std::make_shared<NullAudioFeedbackService>();
}

Toolkit::Ref<> FlatShell::OpenOverlay()
{
    return _menu->ScreenContainer();
}

PopupHost FlatShell::AcquirePopupHost(Toolkit::Ref<> fallback)
{
    // The bottom inset is read at this moment, and BuildChrome is what measures it, so the chrome
    // should stand before a popup asks.
    return {std::move(fallback), _menu->SafeAreaBottom()};
}

void FlatShell::EnterPlayerMode(bool)
{
    // The passthrough flag is ignored, as a flat screen shows no passthrough.
    ClearWith(Engine::Colors::Black);
}

void FlatShell::ExitPlayerMode()
{
    ClearWith(Engine::Colors::White);
}

} // namespace ViviruZI::Application
