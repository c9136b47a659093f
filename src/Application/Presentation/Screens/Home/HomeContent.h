#pragma once

#include "Application/Presentation/Screens/Common/LocalScenarios.h"
#include "Application/Presentation/Screens/Home/HomeFilters.h"
#include "Platform/Records/ContentRecords.h"

namespace ViviruZI::Application {

/// The cards of Home's three tabs, filtered and sorted.
struct HomeContent {
    std::vector<UI::ScenarioCardData> Scenarios;
    std::vector<UI::ScenarioCardData> Tests;
    std::vector<UI::CourseCardData> Courses;

    // Before filtering.
    bool AnyScenarios = false;
    bool AnyTests = false;
    bool HasRoleplay = false;
};

/// Every scenario of the course is, and it has at least one.
bool IsDownloaded(const CourseData& course, const LocalScenarios& local);

HomeContent BuildHomeContent(const PresenterDependencies& deps, const Platform::ContentSnapshot& catalogue,
                             const LocalScenarios& local, const HomeFilters& filters);

} // namespace ViviruZI::Application
