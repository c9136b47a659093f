#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/Scenario/ScenarioDetailsPanel.h"

namespace ViviruZI::Application {

class ScenarioDownload;
class ScenarioLanguageChoice;
class ScenarioOnScreen;
class ScenarioRoleplay;

/// Opens the details screen on a scenario that it may have to start by itself.
struct ScenarioDetailsLaunch {
    std::string KeyValue;
    bool AutoStart = false;
};

/// One scenario, with a main button that downloads, updates or starts it. The work is done by its collaborators.
class ScenarioDetailsPresenter : public ScrollingPanelPresenter<UI::ScenarioDetailsPanel> {
public:
    ScenarioDetailsPresenter(PresenterDependencies deps, ScenarioDetailsLaunch launch);

    Task<> AnimateDismissAsync() override;

private:
    void OnShow() override;
    void OnHide() override;

    /// An action that does nothing until the scenario has been found.
    UI::Action WhenLoaded(UI::Action action);
    Task<> LoadScenarioAsync();
    void FollowCatalogue();
    void ShowDetails();
    Task<> LoadPictureAsync(Task<UI::Picture> load, UI::Picture UI::ScenarioDetailsData::* slot);
    void OnPrimaryAction();
    Task<> PerformPrimaryActionAsync();

    std::string _scenarioKeyValue;
    /// Outlives the showings: the role-play room suspends the screen while the trainee talks and sees the verdict.
    std::shared_ptr<ScenarioRoleplay> _roleplay;
    /// Cleared once it has been acted on, so that coming back from the player starts nothing.
    bool _autoStart;

    /// What belongs to one showing, from the moment that its scenario has been found.
    struct Loaded {
        std::shared_ptr<ScenarioOnScreen> Scenario;
        std::shared_ptr<ScenarioDownload> Download;
        std::shared_ptr<ScenarioLanguageChoice> Language;
        UI::ScenarioDetailsData Details;
        Subscription TextsChanged;
        Subscription AutoStart;
        Task<> PrimaryAction;
    };
    std::optional<Loaded> _loaded;
};

} // namespace ViviruZI::Application
