/*
 * Carries a menu screen from `Show` to `Hide` with a new `Showing` each time, and makes the
 * navigation actions that its panel's buttons run.
 */
#include "Application/Presentation/Screens/Common/ScreenPresenter.h"

#include "Engine/Graphics/Gl/Texture.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {

void ScreenPresenter::Show(Toolkit::Ref<> container)
{
    Hide();
    // Set before `OnShow`, which builds the panel into this showing's container.
    _showing = std::make_shared<Showing>(_deps, std::move(container));
    OnShow();
}

void ScreenPresenter::Hide()
{
    // Taken out first, so a second `Hide` does nothing. `OnHide` then finds `_showing` null but
    // the panel still in place.
    if (const auto showing = std::exchange(_showing, nullptr)) {
        showing->End();
        OnHide();
        DropPanel();
    }
}

UI::Action ScreenPresenter::Back() const
{
    // Holds the navigator weakly and not the presenter, so a late click without a navigator does
    // nothing.
    return [navigator = _deps.Navigator] {
        if (const auto current = navigator.lock())
            current->Pop();
    };
}

UI::Action ScreenPresenter::Opening(AppScreen screen) const
{
    return [navigator = _deps.Navigator, screen] {
        if (const auto current = navigator.lock())
            current->Push(screen);
    };
}

UI::Action ScreenPresenter::Resetting(AppScreen screen) const
{
    return [navigator = _deps.Navigator, screen] {
        if (const auto current = navigator.lock())
            current->Reset(screen);
    };
}

UI::Picture ScreenPresenter::Branding(const std::string& name)
{
    // A flat screen shows its branding at about the size that it was drawn for; a headset's panel, at any distance.
    const bool isVR = Utils::DeviceDetect::IsVR();
    const auto picture = name.empty() ? nullptr : Engine::Texture::FromAsset(name, isVR);
    if (picture && isVR) {
        picture->SetMipMapBias(-0.5f);
        picture->SetAnisotropy(8);
    }
    return picture;
}

} // namespace ViviruZI::Application
