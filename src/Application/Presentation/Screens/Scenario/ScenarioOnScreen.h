#pragma once

#include "Application/Presentation/Screens/Common/Showing.h"
#include "Data/Content/ScenarioData.h"
#include "Data/Content/ScenarioKey.h"
#include "Data/Content/ScenarioSummary.h"
#include "UI/Screens/Scenario/ScenarioDetailsPanel.h"

namespace ViviruZI::Platform {
class IDownloadService;
}

namespace ViviruZI::Application {

/// The scenario of one showing of the details screen: what the screen's collaborators share. What is on the device
/// is always asked of the download service, so that it cannot go stale here.
class ScenarioOnScreen : public std::enable_shared_from_this<ScenarioOnScreen> {
public:
    ScenarioOnScreen(std::shared_ptr<Application::Showing> showing, std::shared_ptr<UI::ScenarioDetailsPanel> panel,
                     ScenarioSummary summary);

    const std::shared_ptr<Application::Showing> Showing;
    const PresenterDependencies& Deps() const { return Showing->Deps; }
    /// Once the showing has ended it is off the screen, and calls to it are harmless.
    const std::shared_ptr<UI::ScenarioDetailsPanel> Panel;
    /// The catalogue's latest entry.
    ScenarioSummary Summary;
    const ScenarioKey Key;
    bool IsVersionSupported;

    Platform::IDownloadService& Downloads() const;
    bool IsOnline() const;
    bool IsDownloaded() const;
    bool HasUpdate() const;

    /// That of the download when there is one, and otherwise the trainee's preference.
    MediaSize GetEffectiveQuality() const;
    bool HasEnoughDownloadSpace(MediaSize quality) const;
    /// Puts the effective quality and its size on the panel.
    void ShowQuality() const;

    /// The platform's current version in full; nothing when it cannot be had.
    Task<std::optional<ScenarioData>> FetchScenarioDataAsync(CancellationToken token) const;
};

} // namespace ViviruZI::Application
