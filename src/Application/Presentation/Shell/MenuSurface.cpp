/*
 * Sets up the menu's document for a phone, tablet or headset and builds the chrome around its
 * screens. The constructor only themes and places the panel; BuildChrome then creates either the
 * headset's parts or the offline banner. Later calls reach those parts through pointers that stay
 * null on the other kind of device, so most updates need no device check. BuildChrome has to come
 * before ApplyChrome, which relies on the safe area and, on a headset, on the session.
 */
#include "Application/Presentation/Shell/MenuSurface.h"

#include "Application/Presentation/Services/StatusBarService.h"
#include "Application/Presentation/Shell/VR/WorldLayer.h"
#include "Application/Presentation/Transitions/ScreenTransition.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Platform/SessionState.h"
#include "Toolkit/Toolkit.h"
#include "UI/Screens/Chrome/OfflineBanner.h"
#include "UI/Screens/Chrome/VRClassInformBanner.h"
#include "UI/Screens/Chrome/VRTopBar.h"
#include "UI/Utils/ScreenMetrics.h"
#include "UI/Utils/Theme.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

using namespace Toolkit;
using namespace Utils::DeviceDetect;
namespace Metrics = UI::ScreenMetrics;

/// Kept free on either side of the headset's screens, for their page buttons.
constexpr float VRScrollMargin = 100;
// Together 112 units, added to the panel's height below the screen area.
constexpr float VRBottomBarSpace = 16 + 96;
constexpr float ClassBannerDrop = 72;
constexpr auto BatteryUpdateInterval = 30s;

PanelSettings SettingsForDevice()
{
    if (!IsVR())
        return PanelSettings::ScaledScreen(IsTablet() ? Metrics::Tablet : Metrics::Phone, 0);
    // The panel outgrows the frame by what surrounds it: 2 * 100 = 200 in width, and the top bar
    // plus 112 in height.
    const Vec2 surroundings(2 * VRScrollMargin, UI::VRTopBar::TotalHeight + VRBottomBarSpace);
    return PanelSettings::World(Metrics::VRPixelsPerUnit, Vec2(Metrics::VRFrame) + surroundings);
}

// Pins the left and right edges, so the width follows the parent. The style is returned for the
// caller to add the vertical edges.
InlineStyle& SpanWidth(const Ref<>& element, float margin)
{
    return element->Style().SetPosition(Positioning::Absolute).SetLeft(margin).SetRight(margin);
}

} // namespace

MenuSurface::MenuSurface(std::shared_ptr<IStatusBarService> statusBar)
    : _document("Menu", SettingsForDevice(), 0), _statusBar(std::move(statusBar))
{
    UI::Theme::Apply(Root());
    if (IsVR()) {
        // Out of sight until the headset knows where the user is.
        GetNode().SetLocalPosition({0, -100, 0});
        GetNode().SetLocalScale(VRPanelScale);
    }
}

// Defined here because the header only forward-declares the banners and the bar, and unique_ptr
// needs complete types to delete them.
MenuSurface::~MenuSurface() = default;

void MenuSurface::BuildChrome(std::shared_ptr<const Platform::SessionState> session, const std::string& logo,
                              std::function<void()> onSettings)
{
    // UpdateVRTopBarState dereferences the session, so it is stored before a top bar can exist.
    _session = std::move(session);
    _safeArea = SafeArea::Of(_document.GetDocument());
    if (IsVR()) {
        BuildVRChrome(logo, std::move(onSettings));
    } else {
        _offlineBanner = std::make_unique<UI::OfflineBanner>(_safeArea.Bottom);
        Root()->Add(_offlineBanner->Root());
    }
}

void MenuSurface::ApplyChrome(const Ref<>& panelRoot, AppScreen screen)
{
    if (panelRoot) {
        // On a headset, screens other than tablet overlays are laid over the container, with their
        // content centred instead of stretched.
        if (IsVR() && !IsTabletOverlay(screen)) {
            ScreenTransition::MakeAbsoluteOverlay(panelRoot);
            panelRoot->Style().Clear(Property::FlexGrow).SetAlignItems(Align::Center);
        }
        _safeArea.Apply(panelRoot, screen);
    }
    // A screen added after the banner would otherwise cover it.
    if (_offlineBanner)
        _offlineBanner->Root()->BringToFront();
    UpdateBars(screen);
}

void MenuSurface::UpdateBars(AppScreen screen)
{
    // The range relies on the declaration order of AppScreen: a value inserted between these two
    // gets light icons as well.
    if (screen >= AppScreen::SharedDeviceWaiting && screen <= AppScreen::GroupPanel)
        _statusBar->SetLightContent();
    else
        _statusBar->SetDarkContent();
    if (_vrTopBar)
        UpdateVRTopBarState(screen);
}

void MenuSurface::SetOnline(bool online, std::optional<std::string> whyAway)
{
    // Generic, because the two indicators are unrelated types. At most one of them exists, and
    // before BuildChrome neither does, so an early call is not remembered.
    const auto tell = [online, &whyAway](const auto& indicator) {
        if (indicator)
            online ? indicator->SetOnline() : indicator->SetOffline(whyAway);
    };
    tell(_offlineBanner);
    tell(_vrTopBar);
}

void MenuSurface::SetInClass(bool inClass)
{
    if (_vrClassInformBanner)
        _vrClassInformBanner->SetVisible(inClass);
}

void MenuSurface::SetOnClassBannerClick(std::function<void()> onClick)
{
    if (_vrClassInformBanner)
        _vrClassInformBanner->OnClick = std::move(onClick);
}

void MenuSurface::BuildVRChrome(const std::string& logo, std::function<void()> onSettings)
{
    const auto wrapper = Root()->Add().WithName("vr-content-wrapper").Unpickable();
    ScreenTransition::MakeAbsoluteOverlay(wrapper);

    _vrTopBar = std::make_unique<UI::VRTopBar>(*UI::Theme::LoadLayout(UI::ScreenLayout::TopBar));
    _vrTopBar->Configure(Engine::Texture::FromAsset(logo), std::move(onSettings));
    _vrTopBar->SetLoggedOut();
    SpanWidth(wrapper->Add(_vrTopBar->Root()), VRScrollMargin).SetTop(0);
    // The callback borrows the bar that _vrTopBar owns, so the bar has to outlive this timer.
    _vrTopBar->Root()->Every(BatteryUpdateInterval, [bar = _vrTopBar.get()] {
        bar->UpdateBattery(Engine::Device::Current().BatteryLevel());
        bar->UpdateClock();
    });

    // From here on ScreenContainer() returns this element instead of the root, so screens land
    // below the top bar and between the side margins.
    _screenContainer = wrapper->Add().WithName("vr-screen-container").Unpickable();
    SpanWidth(_screenContainer, VRScrollMargin)
        .SetTop(UI::VRTopBar::TotalHeight)
        .SetBottom(0)
        .SetAlignItems(Align::Center);

    _vrClassInformBanner = std::make_unique<UI::VRClassInformBanner>();
    // The negative offset puts the banner's lower edge 72 units below that of the wrapper.
    SpanWidth(wrapper->Add(_vrClassInformBanner->Root()), 0).SetBottom(-ClassBannerDrop);
}

void MenuSurface::SetCovered(bool covered)
{
    // Away from a headset both parts are null and nothing happens. Opacity alone would leave the
    // hidden parts open to input, hence the disabling.
    for (const auto& part : {_screenContainer, _vrTopBar ? _vrTopBar->Root() : nullptr}) {
        if (!part)
            continue;
        part->Style().SetOpacity(covered ? 0 : 1);
        part->SetEnabled(!covered);
    }
}

void MenuSurface::UpdateVRTopBarState(AppScreen screen)
{
    const auto& claims = _session->Claims();
    // Claims may be absent, which counts as not anonymous.
    const bool isAnonymous = claims && claims->SessionType == SessionType::Anonymous;
    const auto firstName = _session->User() ? _session->User()->FirstName : "";
    // An anonymous session counts as logged in with a blank name. Any other needs a first name, so
    // a user without one gets the logged-out bar even on a logged-in screen.
    if (IsLoggedInScreen(screen) && (isAnonymous || !firstName.empty()))
        _vrTopBar->SetLoggedIn(isAnonymous ? "" : firstName);
    else
        _vrTopBar->SetLoggedOut();
}

} // namespace ViviruZI::Application
