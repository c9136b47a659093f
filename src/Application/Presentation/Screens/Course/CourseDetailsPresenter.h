#pragma once

#include "Application/Presentation/Screens/Common/LocalScenarios.h"
#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "UI/Screens/Course/CourseDetailsPanel.h"

namespace ViviruZI::Application {

/// One course with its scenarios, and the download of all of them.
class CourseDetailsPresenter : public ScrollingPanelPresenter<UI::CourseDetailsPanel> {
public:
    CourseDetailsPresenter(PresenterDependencies deps, std::string courseId);

    void ForceRefreshPanel() override;

private:
    void OnShow() override;
    void OnHide() override;

    void Reload();
    Task<> LoadCourseAsync();
    /// The scenarios that a download of the course still has to fetch.
    std::vector<ScenarioSummary> MissingScenarios(const LocalScenarios& local) const;
    std::optional<UI::CourseDownloadCardData> BuildCourseDownloadCardData(const LocalScenarios& local) const;
    void ShowVRDownloadState(const std::optional<UI::CourseDownloadCardData>& card);
    void UpdateDownloadCard();
    Task<> DownloadCourseAsync();
    void CancelCourseDownload();
    bool IsSupported(const ScenarioSummary& scenario) const;
    double TotalBytes(const std::vector<ScenarioSummary>& scenarios) const;

    std::string _courseId;
    /// The catalogue's entries: the course's own hold nothing but ids.
    std::vector<ScenarioSummary> _courseScenarios;
    std::optional<UI::CourseDetailsTab> _savedTab;
    float _savedScrollPosition = 0;
    /// Stops the queueing of further scenarios.
    CancellationTokenSource _queueing;
};

} // namespace ViviruZI::Application
