/*
 * Brings the application up and takes it down again. `Awake` builds what can be shown without the
 * platform, and `Start` launches a coroutine that polls the bootstrap frame by frame until the
 * platform is there, then fills `_deps`, builds the navigation on it, runs the start-up and
 * reveals the shell. Pausing, updating and destroying can come at any stage of this, so those
 * methods test which members exist yet. The remote debug panel may be handed over before or after
 * the navigation is built.
 */
#include "Application/AppPresenter.h"

#include "AiConversation/Stage/AiConversationStage.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"
#include "Application/Presentation/Shell/RoleplayRoomShell.h"

#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/DeepLink/DeepLinkSignIn.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/MigrationHooks/MigrationHooks.h"
#include "Application/Presentation/Navigation/Navigator.h"
#include "Application/Presentation/Navigation/PlayerMode.h"
#include "Application/Presentation/Navigation/StartupRouter.h"
#include "Application/Presentation/Routing/AppLifecycle.h"
#include "Application/Presentation/Routing/RemoteClassCommands.h"
#include "Application/Presentation/Routing/SDKEventRouter.h"
#include "Application/Presentation/ScreenAssetsConfig.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/StatusBarService.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Application/Presentation/Shell/FlatShell.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Application/Presentation/Shell/StartupNotice.h"
#include "Application/Presentation/Shell/VR/VRShell.h"
#include "Application/Presentation/Transitions/OrientationManager.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Runtime/Runtime.h"
#include "Localization/LocalizationManager.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IRemoteSessionCoordinator.h"
#include "UI/Screens/Debug/VRRemoteDebugPanel.h"
#include "UI/Utils/BrandColors.h"
#include "Utils/DeviceDetect.h"
#include "Utils/VideoDecoderCapability.h"

namespace ViviruZI::Application {
namespace {

using Engine::Device;
using Utils::DeviceDetect::IsVR;

const Toolkit::Vec2 RemoteDebugPanelSize{1100, 1400};

std::unique_ptr<Localization::LocalizationManager> LoadTexts(const AppConfig::RuntimeSettings& settings)
{
    Utils::LanguageHelper::SetDeviceLanguage(
        Utils::LocalizationConverter::GetSystemLanguageFromTwoLetterIsoCode(Device::Current().Info().LanguageCode));
    auto texts = std::make_unique<Localization::LocalizationManager>();
    texts->SetAddress("terms", settings.TermsURL);
    texts->SetAddress("website", settings.ProductWebsiteUrl);
    texts->SetAddress("web_player", settings.WebPlayerURL);
    return texts;
}

} // namespace

AppPresenter::AppPresenter(AppBootstrap& bootstrap) : _bootstrap(bootstrap) {}

AppPresenter::~AppPresenter() = default;

// The menu and the shell must exist before `Start`, because the wait for the platform already
// places its notices on the menu's root and reveals the shell.
void AppPresenter::Awake()
{
    // Dereferenced at once, so the bootstrap must hold the settings by now; only the platform may
    // come later.
    const auto& settings = *_bootstrap->RuntimeSettings();
    _localization = LoadTexts(settings);
    UI::BrandColors::Initialize(settings.PrimaryColor.DefaultColor, settings.SecondaryColor.DefaultColor,
                                settings.WarningColor.DefaultColor);
    OrientationManager::ApplyDefaultOrientation();

    _menu =
        std::make_shared<MenuSurface>(std::make_shared<AndroidStatusBarService>(Device::Current().Android().Activity));
    if (IsVR())
        _shell = VRShell::Create(_menu, settings);
    else
        _shell = std::make_shared<FlatShell>(_menu);
}

void AppPresenter::Start()
{
    // Nobody awaits the start-up: it goes on over many frames, and `DestroyToken` is what ends it
    // early.
    StartUpAsync().Forget();
}

void AppPresenter::Update()
{
    // A panel can be hosted before `BuildServices` sets the platform, and the platform may have no
    // remote coordinator.
    if (!_vrRemoteDebugPanel || !_deps.Platform || !_deps.Platform->Remote())
        return;
    const auto& remote = *_deps.Platform->Remote();
    _vrRemoteDebugPanel->SetSessionInfo(remote.CurrentSessionId(), remote.CurrentRecordingId());
}

void AppPresenter::OnApplicationPause(bool paused)
{
    // The lifecycle comes last in `BuildNavigation`; a pause before that only flushes the
    // preferences.
    if (_lifecycle)
        paused ? _lifecycle->Pause() : _lifecycle->Resume();
    // An application in the background may be ended without another word.
    if (paused)
        Preferences::Current().Flush();
}

void AppPresenter::OnDestroy()
{
    // First of all, because the handlers capture `this` and use the navigator, the room and the
    // shell, which are taken apart below.
    _subscriptions.Clear();
    _room.reset();
    // The member is emptied before the panel is disposed of, so `Update` can no longer reach it.
    if (const auto panel = std::exchange(_vrRemoteDebugPanel, nullptr)) {
        panel->Dispose();
        _shell->CloseSidePanel();
    }
    _deepLinkHandler.reset();
    _eventRouter.reset();
    _lifecycle.reset();
    _notice.reset();
    // Still null when the application ends while it waits for the platform.
    if (_navigator)
        _navigator->TearDown();
    if (_deps.ImageCache)
        _deps.ImageCache->ClearMemoryCache();
}

Task<> AppPresenter::StartUpAsync()
{
    // After a failure `_notice` is kept, so its message stays on the screen, and nothing further
    // is built.
    if (!co_await WaitForPlatformAsync()) {
        Engine::Texture::DropPrefetched();
        co_return;
    }
    // The order matters: `BuildNavigation` reads the platform, the haptics and the settings that
    // `BuildServices` puts into `_deps`.
    BuildServices();
    BuildNavigation();
    _shell->OnPlatformReady();
    // Catches up on a panel that was hosted while there was no navigator; a later one is placed by
    // `HostRemoteDebugPanel` itself.
    PlaceRemoteDebugPanel();
    co_await PerformStartupAsync(_deps, DestroyToken());
    // The presenter may have been destroyed during the start-up; the throw keeps the steps below
    // from running on it.
    DestroyToken().ThrowIfCancellationRequested();
    Engine::Texture::DropPrefetched();
    _shell->Reveal();
    const bool isAnonymous = _deps.RuntimeSettings->AccessType == AppConfig::AccessType::Anonymous;
    MigrationHooks{_bootstrap->Adapters(), _deps.Platform, _navigator, _menu, isAnonymous, DestroyToken()}.Start();
    // Links are heard only now, so none can navigate before the start-up has finished its own
    // navigation.
    ListenForLinks();
}

// False only when the bootstrap reports a failure. A storage notice comes up while the bootstrap
// waits for storage and goes once that wait ends, even if the platform takes longer.
Task<bool> AppPresenter::WaitForPlatformAsync()
{
    while (!_bootstrap->GetPlatform()) {
        if (const auto& failure = _bootstrap->Failure()) {
            _notice = std::make_unique<StartupNotice>(StartupNotice::FailureNotice(_menu->Root(), *failure));
            _shell->Reveal();
            co_return false;
        }
        // Without the test for an existing notice, a new one would be built every frame of the
        // wait.
        if (!_notice && _bootstrap->IsWaitingForStorage()) {
            _notice = std::make_unique<StartupNotice>(StartupNotice::StorageWaitNotice(_menu->Root()));
            _shell->Reveal();
        } else if (_notice && !_bootstrap->IsWaitingForStorage()) {
            // The shell is concealed before the notice is dropped, so that the notice does not
            // vanish in plain view.
            co_await _shell->ConcealAsync();
            _notice.reset();
        }
        co_await NextFrame(DestroyToken());
    }
    // The platform can arrive while the notice is still up, which ends the loop before its own
    // branch removes it. The shell then stays concealed until `StartUpAsync` reveals it.
    if (_notice)
        co_await _shell->ConcealAsync();
    // `ConcealAsync` is given no token, so a destruction during it is noticed here.
    DestroyToken().ThrowIfCancellationRequested();
    _notice.reset();
    co_return true;
}

void AppPresenter::BuildServices()
{
    _deps.Platform = _bootstrap->GetPlatform();
    _deps.RuntimeSettings = _bootstrap->RuntimeSettings();
    _deps.ImageCache = std::make_shared<ImageCache>(_deps.Platform->Downloads());
    _deps.Haptics = _shell->Haptics();
    _deps.Audio = _shell->AudioFeedback();
    _deps.UserPreferences = std::make_shared<UserPreferences>();
    // A headset gets the highest quality without the decoder being asked. On other devices the
    // decoder can only force the normal quality; otherwise the preference is left alone.
    if (IsVR())
        _deps.UserPreferences->SetQuality(MediaSize::VeryHigh);
    else if (Utils::VideoDecoderCapability::ShouldForceNormalQuality())
        _deps.UserPreferences->SetQuality(MediaSize::Normal);
}

void AppPresenter::BuildNavigation()
{
    const auto playerMode =
        std::make_shared<PlayerMode>(_menu->Root(), _shell, _deps.Haptics, _deps.Platform->Remote());
    // The lambda goes through `this`, so a presenter gets `_deps` as it stands when its screen is
    // created, with the `Navigator` and `Room` that are set only below.
    _navigator = std::make_shared<Navigator>(_menu, _shell, playerMode, [this](auto screen, const auto& param) {
        return ScreenAssetsConfig::CreatePresenter(screen, param, _deps);
    });
    _deps.Navigator = _navigator;
    _room = std::make_shared<AiConversationExperiment>(std::make_shared<RoleplayRoomShell>(_navigator, playerMode),
                                                       _bootstrap->AvatarApiBase());
    _deps.Room = _room;
    _menu->BuildChrome(_deps.Platform->Session(), _deps.RuntimeSettings->Logo,
                       [this] { _navigator->Push(AppScreen::Settings); });

    _subscriptions += _shell->ViewRecentred.Subscribe([this] {
        _navigator->NotifyViewRecentred();
        _room->OnViewRecentred();
        // The stage is looked up at each event, since there may be none at that moment.
        if (auto* stage = AiConversation::AiConversationStage::Current())
            stage->OnViewRecentred();
    });
    _subscriptions += _navigator->Resetting.Subscribe([this](AppScreen screen) {
        if (screen == AppScreen::Welcome)
            _deps.ImageCache->ClearMemoryCache();
        else if (screen == AppScreen::Home || screen == AppScreen::GroupPanel)
            MigrationRunner::ClearMigrationOnlineSyncPending();
    });
    // Only a session of the `Lms` type is closed on leaving the player. The handler does not wait
    // for the update.
    _subscriptions += _navigator->LeavingPlayer.Subscribe([this] {
        if (IsSessionOfType(*_deps.Platform, SessionType::Lms))
            _deps.Platform->Auth()->UpdateSessionAsync(SessionEvent::Close).Forget();
    });

    // Built once `_deps` holds the navigator and the room.
    _eventRouter = std::make_shared<SDKEventRouter>(_deps, _menu);
    _eventRouter->Subscribe();
    if (IsVR()) {
        _classCommands = std::make_shared<RemoteClassCommands>(_deps, _navigator, _menu);
        _classCommands->Subscribe();
    }
    _lifecycle = std::make_unique<AppLifecycle>(_deps.Platform);
}

void AppPresenter::HostRemoteDebugPanel(std::shared_ptr<UI::VRRemoteDebugPanel> panel)
{
    _vrRemoteDebugPanel = std::move(panel);
    _subscriptions +=
        _vrRemoteDebugPanel->OnStartStreamClicked.Subscribe([this] { SwitchDebugStreamAsync(true).Forget(); });
    _subscriptions +=
        _vrRemoteDebugPanel->OnStopStreamClicked.Subscribe([this] { SwitchDebugStreamAsync(false).Forget(); });
    // The navigator's existence stands for a finished `BuildNavigation`. Before it, the panel is
    // only kept, and `StartUpAsync` places it.
    if (_navigator)
        PlaceRemoteDebugPanel();
}

void AppPresenter::PlaceRemoteDebugPanel()
{
    if (!_vrRemoteDebugPanel)
        return;
    // Without a host from the shell the panel stays unplaced, and it is not made visible.
    if (const auto host = _shell->OpenSidePanel("RemoteDebugPanel", RemoteDebugPanelSize)) {
        host->Add(_vrRemoteDebugPanel->Root()).WithStyle("position: absolute; inset: 0");
        _vrRemoteDebugPanel->SetVisible(true);
    }
}

// A press is not cancelled; what goes wrong is in the log, which the panel shows.
Task<> AppPresenter::SwitchDebugStreamAsync(bool on)
{
    // Both callers forget the task, so an exception that left it would reach no one who could log
    // it.
    try {
        if (const auto remote = _deps.Platform ? _deps.Platform->Remote() : nullptr)
            co_await (on ? remote->DebugStartStreamAsync() : remote->DebugStopStreamAsync());
    } catch (const std::exception& error) {
        Log::Error(Logs::Remote, "The debug {} of the stream failed: {}", on ? "start" : "stop", error.what());
    }
}

void AppPresenter::ListenForLinks()
{
    _deepLinkHandler = std::make_unique<DeepLinkHandler>();
    // Subscribed before `Initialize`, so that a link reported during that call already has a
    // listener. The lambda shares ownership of `signIn`, which nothing else here holds, so it
    // lasts as long as the subscription.
    _subscriptions += _deepLinkHandler->OnDeepLink.Subscribe(
        [signIn = std::make_shared<DeepLinkSignIn>(_deps.Platform, _navigator)](const DeepLinkData& link) {
            signIn->HandleDeepLinkAsync(link).Forget();
        });
    _deepLinkHandler->Initialize();
}

} // namespace ViviruZI::Application
