#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Engine/Scene/Component.h"

namespace ViviruZI::Localization {
class LocalizationManager;
}
namespace ViviruZI::UI {
class VRRemoteDebugPanel;
}

namespace ViviruZI::Application {

class AiConversationExperiment;
class AppBootstrap;
class AppLifecycle;
class DeepLinkHandler;
class IShell;
class MenuSurface;
class Navigator;
class RemoteClassCommands;
class SDKEventRouter;
class StartupNotice;

/// The front of everything that the user sees. It waits for the bootstrap, builds the shell and the navigator, opens
/// the first screen, and from then on passes the application's life cycle to them.
class AppPresenter : public Engine::Component {
public:
    explicit AppPresenter(AppBootstrap& bootstrap);
    ~AppPresenter() override;

    /// For the developer tools, as no shipped flow has it: beside a headset's menu, once the platform has started, a
    /// panel that shows the classroom stream's session and recording and whose buttons start and stop the stream.
    void HostRemoteDebugPanel(std::shared_ptr<UI::VRRemoteDebugPanel> panel);
    /// The role-play room, made with the navigation once the platform has started; empty before.
    const std::shared_ptr<AiConversationExperiment>& RoleplayRoom() const { return _room; }

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    Task<> StartUpAsync();
    /// False when the bootstrap has failed, which is then on the screen.
    Task<bool> WaitForPlatformAsync();
    void BuildServices();
    void BuildNavigation();
    void ListenForLinks();
    void PlaceRemoteDebugPanel();
    Task<> SwitchDebugStreamAsync(bool on);

    Engine::Handle<AppBootstrap> _bootstrap;
    std::unique_ptr<Localization::LocalizationManager> _localization;
    std::shared_ptr<MenuSurface> _menu;
    std::shared_ptr<IShell> _shell;
    std::unique_ptr<StartupNotice> _notice;

    PresenterDependencies _deps;
    std::shared_ptr<Navigator> _navigator;
    std::shared_ptr<AiConversationExperiment> _room;
    std::shared_ptr<SDKEventRouter> _eventRouter;
    std::shared_ptr<RemoteClassCommands> _classCommands;
    std::unique_ptr<AppLifecycle> _lifecycle;
    std::unique_ptr<DeepLinkHandler> _deepLinkHandler;
    /// Empty in the shipped flows.
    std::shared_ptr<UI::VRRemoteDebugPanel> _vrRemoteDebugPanel;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Application
