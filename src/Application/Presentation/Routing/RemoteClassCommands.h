#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Task.h"
#include "Core/Subscription.h"
#include "Data/Remote/RemoteCommand.h"

#include <memory>
#include <string>

namespace ViviruZI::Application {

class MenuSurface;
class Navigator;
struct ScenarioDetailsLaunch;

/// A headset's side of a class: the explanation behind the class banner, and a trainer's commands. A start command
/// asks the trainee, and on a yes leaves whatever is on screen, the player included, for the scenario's details,
/// which then start it by themselves.
class RemoteClassCommands : public std::enable_shared_from_this<RemoteClassCommands> {
public:
    RemoteClassCommands(PresenterDependencies deps, std::shared_ptr<Navigator> navigator,
                        std::shared_ptr<MenuSurface> menu);

    void Subscribe();

    void ShowRemoteClassStartedPopup();
    void OnRemoteCommandReceived(const RemoteCommand& command);
    Task<> ShowRemoteStartScenarioPopup(std::string scenarioId);
    Task<> StartRemoteScenarioFromPopup(ScenarioDetailsLaunch launch);

private:
    PresenterDependencies _deps;
    std::shared_ptr<Navigator> _navigator;
    std::shared_ptr<MenuSurface> _menu;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Application
