#pragma once

#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Common/LocalScenarios.h"
#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/Home/HomePanel.h"

namespace ViviruZI::Application {

/// The catalogue of courses and scenarios, kept current while it is shown, under a banner that tells of the session.
class HomePresenter : public PanelPresenter<UI::HomePanel> {
public:
    HomePresenter(PresenterDependencies deps, bool isDemoMode, std::optional<UI::HomeTab> initialTab);

    void ForceRefreshPanel() override;

private:
    void OnShow() override;
    void OnHide() override;

    void Reload();
    Task<> LoadContentAsync();
    void Fill(const Platform::ContentSnapshot& catalogue);
    void OnDownloadStateChanged(const Platform::DownloadQueueEvent& change);
    void DetectSideloadedChanges();
    void ShowFilterPopup();
    void OnCardClicked(const std::string& id);

    bool _isDemoMode;
    /// The tab and the place in it at which the next content opens.
    std::optional<UI::HomeTab> _savedTab;
    float _savedScrollPosition = 0;
    bool _tabRestored = false;

    Catalogue _catalogue;
    bool _hasRoleplayContent = false;
    std::optional<LocalScenarios> _local;
};

} // namespace ViviruZI::Application
