/*
 * Fills the elements of a bar that the layout supplies: texts are set by element name, while the
 * sign-in and offline states are shown by switching classes. Signing in and out both pass through
 * `ShowSignIn`, and going offline and online through `ShowOffline`, so that the two classes of
 * each state change together. Neither state touches the other.
 */
#include "UI/Screens/Chrome/VRTopBar.h"

#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Core/Time/ShortTime.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Screens/Home/Greeting.h"
#include "UI/Utils/PictureSlot.h"

#include <fmt/format.h>

namespace ViviruZI::UI {

namespace {

constexpr float LowBatteryThreshold = 0.2f;
constexpr Color LowBatteryColor{0.906f, 0.275f, 0.102f, 1};

const char* BatteryIcon(float level)
{
    // A negative level means unknown and gets the full icon. Otherwise each bound belongs to the
    // higher icon, so 0.5 gives three quarters and 0.49 a half.
    if (level < 0 || level >= 0.75f)
        return Toolkit::Icons::BatteryFull;
    if (level >= 0.5f)
        return Toolkit::Icons::BatteryThreeQuarters;
    if (level >= 0.25f)
        return Toolkit::Icons::BatteryHalf;
    return level >= 0.1f ? Toolkit::Icons::BatteryQuarter : Toolkit::Icons::BatteryEmpty;
}

} // namespace

VRTopBar::VRTopBar(const Template& layout, std::string productName)
    : ScreenPanel(layout),
      _bar(Get("#vr-top-bar")),
      _offlineLabel(Root()->Find<Label>("#top-bar-offline-label")),
      _offlineWord(_offlineLabel ? _offlineLabel->Text() : std::string()),
      _productName(std::move(productName))
{
    Root()
        ->Style()
        .SetFlexGrow(0)
        .SetFlexShrink(0)
        .SetHeight(TotalHeight)
        .SetAlignItems(Toolkit::Align::Center)
        .SetPaddingTop(TopPadding)
        .SetPaddingBottom(BottomPadding);
    OnClick("#top-bar-settings-btn", [this] { Notify(_onSettings); });
}

std::string VRTopBar::AppTitle() const
{
    return IsBlank(_productName) ? "Nuvaro VR" : _productName;
}

void VRTopBar::Configure(const Picture& logo, Action onSettings)
{
    ShowPicture(Get("#top-bar-logo"), logo);
    if (onSettings)
        _onSettings = std::move(onSettings);
}

void VRTopBar::SetLoggedIn(const std::string& userName)
{
    ShowSignIn(true, Greeting(userName));
}

void VRTopBar::SetLoggedOut()
{
    ShowSignIn(false, AppTitle());
}

void VRTopBar::ShowSignIn(bool loggedIn, std::string title)
{
    _bar->SetClass("vr-top-bar--logged-in", loggedIn);
    _bar->SetClass("vr-top-bar--logged-out", !loggedIn);
    SetText("#top-bar-title", std::move(title));
}

void VRTopBar::UpdateBattery(float level)
{
    const auto icon = SetText("#top-bar-status-icon", BatteryIcon(level));
    SetText("#top-bar-status-label", level < 0 ? "" : fmt::format("{}%", RoundToInt(level * 100)));
    // At 0.19 the icon takes the warning colour, and at 0.2 it goes back to the style sheet's own;
    // an unknown level leaves the colour as it was.
    if (level >= LowBatteryThreshold)
        icon->Style().Clear(Property::Color);
    else if (level >= 0)
        icon->Style().SetColor(LowBatteryColor);
}

void VRTopBar::UpdateClock()
{
    SetText("#top-bar-clock", FormatShortTime(DateTime::UtcNow().ToCivil(DateTime::Zone::Local)));
}

void VRTopBar::SetOffline(std::optional<std::string> text)
{
    // Without a text, the word read from the layout at construction replaces whatever an earlier
    // call has set.
    if (_offlineLabel)
        _offlineLabel->SetText(text.value_or(_offlineWord));
    ShowOffline(true);
}

void VRTopBar::ShowOffline(bool offline)
{
    _bar->SetClass("vr-top-bar--offline", offline);
    Get("#top-bar-offline-pill")->SetClass("vr-top-bar__offline-pill--visible", offline);
}

} // namespace ViviruZI::UI
