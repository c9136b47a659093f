/*
 * Turns the device's screen measurements into top and bottom bands in panel pixels, then applies
 * them to a screen's root as padding. World panels get zero bands; tablet overlays and the headset
 * get a clear background and no padding.
 */
#include "Application/Presentation/Shell/SafeArea.h"

#include "Application/Presentation/Transitions/ScreenTransition.h"
#include "Engine/Device/Screen.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {

SafeArea SafeArea::Of(const Toolkit::Document& document)
{
    if (document.Settings().IsWorld())
        return {};
    constexpr float StatusBarDp = 24, BaselineDpi = 160;
    const auto& screen = Engine::Screen::Current();
    const auto safe = screen.SafeArea();
    // At 480 dpi and a scale of 3, Top is 24 * 480 / 160 / 3 = 24. With 60 screen pixels below the
    // safe area, Bottom is 60 / 3 / 2 = 10.
    const float scale = document.Settings().ScaleOn(screen.Size());
    // The gesture bar is drawn over the screen, so half of its band is room enough.
    return {.Top = StatusBarDp * screen.Dpi() / BaselineDpi / scale,
            .Bottom = (static_cast<float>(screen.Height()) - safe.Y - safe.Height) / scale / 2};
}

void SafeArea::Apply(const Toolkit::Ref<>& panelRoot, AppScreen screen) const
{
    using namespace Engine::Colors;
    auto& style = panelRoot->Style();
    if (IsTabletOverlay(screen))
        ScreenTransition::MakeAbsoluteOverlay(panelRoot);
    if (IsTabletOverlay(screen) || Utils::DeviceDetect::IsVR()) {
        style.SetBackgroundColor(Clear);
        return;
    }

    const bool isDetails = screen == AppScreen::ScenarioDetails;
    style.SetBackgroundColor(isDetails ? Black : White).SetPaddingBottom(Bottom);
    // With a Top of 24, details get 42 and other screens 30. Welcome gets no top padding; its
    // settings button moves to 40 instead.
    if (screen != AppScreen::Welcome)
        style.SetPaddingTop(Top + (isDetails ? 18 : 6));
    else if (const auto settingsButton = panelRoot->Find("#settings-button"))
        settingsButton->Style().SetTop(Top + 16);
}

} // namespace ViviruZI::Application
