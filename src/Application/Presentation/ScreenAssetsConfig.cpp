/*
 * Maps each screen to a newly made presenter and unpacks the loosely typed navigation parameter
 * into what that presenter's constructor takes. `Read` does the unpacking and gives nothing on a
 * type mismatch, so nearly every screen can open without its parameter. The player is the
 * exception and throws, and a screen value that the switch does not know ends at Welcome.
 */
#include "Application/Presentation/ScreenAssetsConfig.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Course/CourseDetailsPresenter.h"
#include "Application/Presentation/Screens/Home/HomePresenter.h"
#include "Application/Presentation/Screens/Player/PlayerPresenter.h"
#include "Application/Presentation/Screens/Scenario/ScenarioDetailsPresenter.h"
#include "Application/Presentation/Screens/Settings/EditProfilePresenter.h"
#include "Application/Presentation/Screens/Settings/SettingsPresenter.h"
#include "Application/Presentation/Screens/SharedDevice/SharedDeviceGroupPresenter.h"
#include "Application/Presentation/Screens/SharedDevice/SharedDeviceSuccessPresenter.h"
#include "Application/Presentation/Screens/SharedDevice/SharedDeviceWaitingPresenter.h"
#include "Application/Presentation/Screens/SignIn/AcceptTermsPresenter.h"
#include "Application/Presentation/Screens/SignIn/DemoPresenter.h"
#include "Application/Presentation/Screens/SignIn/EmailSentPresenter.h"
#include "Application/Presentation/Screens/SignIn/FillCodePresenter.h"
#include "Application/Presentation/Screens/SignIn/FillEmailPresenter.h"
#include "Application/Presentation/Screens/SignIn/WelcomePresenter.h"
#include "Core/Log.h"
#include "Platform/SessionState.h"

namespace ViviruZI::Application::ScreenAssetsConfig {
namespace {

// Copies the value out, so the result does not depend on how long the parameter lives.
template <typename T>
std::optional<T> Read(const NavigationParam& param)
{
    return param.As<T>() ? std::optional(*param.As<T>()) : std::nullopt;
}

} // namespace

std::shared_ptr<IScreenPresenter> CreatePresenter(AppScreen screen, const NavigationParam& param,
                                                  const PresenterDependencies& deps)
{
    using std::make_shared;
    // Read once for the screens that take a plain string; it is empty when the parameter holds
    // another type.
    const auto text = Read<std::string>(param).value_or("");
    switch (screen) {
    case AppScreen::Welcome: return make_shared<WelcomePresenter>(deps);
    case AppScreen::FillCode: return make_shared<FillCodePresenter>(deps);
    case AppScreen::FillEmail: return make_shared<FillEmailPresenter>(deps);
    case AppScreen::EmailSent: return make_shared<EmailSentPresenter>(deps, text);
    case AppScreen::Demo: return make_shared<DemoPresenter>(deps);
    case AppScreen::AcceptTerms: return make_shared<AcceptTermsPresenter>(deps);
    case AppScreen::SharedDeviceWaiting: return make_shared<SharedDeviceWaitingPresenter>(deps);
    case AppScreen::SharedDeviceSuccess:
        // Without an `AuthInfo`, the presenter gets the device of a default-constructed one.
        return make_shared<SharedDeviceSuccessPresenter>(
            deps, Read<Platform::AuthInfo>(param).value_or(Platform::AuthInfo()).Device);
    case AppScreen::GroupPanel: return make_shared<SharedDeviceGroupPresenter>(deps, Read<DeviceData>(param));
    case AppScreen::Home: {
        // The parameter holds either a string or a tab. With "demo" the home screen is a demo and
        // gets no tab; with a `HomeTab` the text is empty, and only the session's claims can make
        // it a demo. Claims may be absent, hence the check before `IsDemo`.
        const auto& claims = deps.Platform->Session()->Claims();
        return make_shared<HomePresenter>(deps, text == "demo" || (claims && claims->IsDemo), Read<UI::HomeTab>(param));
    }
    case AppScreen::CourseDetails: return make_shared<CourseDetailsPresenter>(deps, text);
    case AppScreen::ScenarioDetails:
        // Callers may pass a full launch or just a string. A string "abc" is not a
        // `ScenarioDetailsLaunch`, so the fallback builds one with "abc" as its first member and
        // the others at their defaults.
        return make_shared<ScenarioDetailsPresenter>(
            deps, Read<ScenarioDetailsLaunch>(param).value_or(ScenarioDetailsLaunch{text}));
    case AppScreen::Settings: return make_shared<SettingsPresenter>(deps);
    case AppScreen::EditProfile: return make_shared<EditProfilePresenter>(deps);
    case AppScreen::Player:
        // There is no sensible default for what to play, so this fails before a presenter exists.
        if (!param.As<PlayerLaunchParams>())
            throw std::invalid_argument("The player screen needs its PlayerLaunchParams");
        return make_shared<PlayerPresenter>(deps, *param.As<PlayerLaunchParams>());
    }
    // Each case returns or throws, so only a value without a case gets here. Leaving out `default`
    // lets a compiler warn when a new screen is not handled.
    Log::Error(Logs::ScreenAssetsConfig, "No presenter for screen {}. Falling back to Welcome.", screen);
    return make_shared<WelcomePresenter>(deps);
}

} // namespace ViviruZI::Application::ScreenAssetsConfig
