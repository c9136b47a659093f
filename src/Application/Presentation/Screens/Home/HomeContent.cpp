/*
 * Turns the catalogue into the cards of the home screen: courses, standalone scenarios and tests.
 * Each group is filtered through `Passes`, sorted as pointers into the catalogue and only then
 * made into cards. Courses go through `DraftIndex` as well, because their own scenario entries are
 * incomplete.
 */
#include "Application/Presentation/Screens/Home/HomeContent.h"

#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Core/Text/Strings.h"
#include "Data/Lookup/ScenarioExtensions.h"

#include <algorithm>

namespace ViviruZI::Application {
namespace {

/// A course lists its scenarios by id alone; the rest is in the catalogue's first entry of the same draft.
class DraftIndex {
public:
    explicit DraftIndex(const Platform::ContentSnapshot& catalogue)
    {
        for (const auto& entry : catalogue.ScenariosWithStatus)
            _byDraft.try_emplace(entry.Scenario.DraftId, &entry.Scenario);
    }

    bool IsPlayed(const ScenarioSummary& inCourse) const
    {
        // An attempt noted in either record counts as played.
        return Find(inCourse).LastAttemptAt || inCourse.LastAttemptAt;
    }

    const std::string& ImageUrl(const ScenarioSummary& inCourse) const
    {
        const auto& listed = Find(inCourse).ImageUrl;
        return listed.empty() ? inCourse.ImageUrl : listed;
    }

private:
    const ScenarioSummary& Find(const ScenarioSummary& inCourse) const
    {
        // Falls back to the course's own entry, so callers always have a record to read.
        const auto found = _byDraft.find(inCourse.DraftId);
        return found == _byDraft.end() ? inCourse : *found->second;
    }

    // Keys and values both point into the catalogue, which must therefore outlive the index and
    // stay unchanged meanwhile.
    std::unordered_map<std::string_view, const ScenarioSummary*> _byDraft;
};

template <typename Record>
void Sort(std::vector<const Record*>& records, SortFilterType order)
{
    // Stable, so records with the same name or date keep the catalogue's order. Every order other
    // than the alphabetical one puts the newest first.
    std::stable_sort(records.begin(), records.end(), [order](const Record* left, const Record* right) {
        return order == SortFilterType::Alphabetical ? CompareForDisplay(left->Name, right->Name) < 0
                                                     : left->CreatedAt > right->CreatedAt;
    });
}

bool Passes(const ScenarioSummary& scenario, const HomeFilters& filters, const LocalScenarios& local)
{
    // Whatever is not a roleplay counts as branching.
    const auto type =
        scenario.Kind == ScenarioKind::Roleplay ? ScenarioTypeFilter::Roleplay : ScenarioTypeFilter::Branching;
    if (filters.Hides(scenario.Client) || (filters.Type != ScenarioTypeFilter::All && filters.Type != type))
        return false;
    if (filters.Show == ShowFilterType::Downloaded)
        return local.IsOnDevice(GetKey(scenario));
    // What is left besides `All` shows the scenarios without an attempt.
    return filters.Show == ShowFilterType::All || !scenario.LastAttemptAt;
}

bool HoldsForAll(const CourseData& course, const std::function<bool(const ScenarioSummary&)>& condition)
{
    // `all_of` is true for an empty list, so without the first check a course with no scenarios
    // would count as downloaded and as unplayed.
    return !course.Scenarios.empty() && std::ranges::all_of(course.Scenarios, condition);
}

bool Passes(const CourseData& course, const HomeFilters& filters, const LocalScenarios& local, const DraftIndex& drafts)
{
    // Client and `Show` apply to courses, the type filter does not.
    if (filters.Hides(course.Client))
        return false;
    if (filters.Show == ShowFilterType::Downloaded)
        return IsDownloaded(course, local);
    // One played scenario out of three is enough to take the course off the unplayed list.
    return filters.Show == ShowFilterType::All ||
           HoldsForAll(course, [&](const ScenarioSummary& scenario) { return !drafts.IsPlayed(scenario); });
}

std::vector<UI::CourseCardData> CourseCards(const Platform::ContentSnapshot& catalogue, const LocalScenarios& local,
                                            const HomeFilters& filters)
{
    // Built once for all courses, so each lookup is a hash access and not a search through the
    // catalogue.
    const DraftIndex drafts(catalogue);
    std::vector<const CourseData*> shown;
    for (const auto& course : catalogue.Courses) {
        if (Passes(course, filters, local, drafts))
            shown.push_back(&course);
    }
    Sort(shown, filters.Sort);

    std::vector<UI::CourseCardData> cards;
    for (const auto* course : shown) {
        // A course has the picture of its first scenario, and none if it is empty.
        cards.push_back({.Id = course->Id,
                         .Title = course->Name,
                         .ImageUrl = course->Scenarios.empty() ? "" : drafts.ImageUrl(course->Scenarios.front()),
                         .ClientId = IdOf(course->Client),
                         .ScenarioCount = static_cast<int>(course->Scenarios.size()),
                         .ShowDownloadIndicator = IsDownloaded(*course, local)});
    }
    return cards;
}

} // namespace

bool IsDownloaded(const CourseData& course, const LocalScenarios& local)
{
    return HoldsForAll(course, [&](const ScenarioSummary& scenario) { return local.IsDownloaded(GetKey(scenario)); });
}

HomeContent BuildHomeContent(const PresenterDependencies& deps, const Platform::ContentSnapshot& catalogue,
                             const LocalScenarios& local, const HomeFilters& filters)
{
    HomeContent content{.Courses = CourseCards(catalogue, local, filters)};
    std::vector<const ScenarioSummary*> shown;
    for (const auto& entry : catalogue.ScenariosWithStatus) {
        const auto& scenario = entry.Scenario;
        const bool isTest = scenario.Testing.value_or(false);
        // Tutorials never appear here. A scenario that is not standalone is left out too, unless
        // it is a test.
        if (scenario.Tutorial.value_or(false) || !(isTest || scenario.IsStandalone()))
            continue;
        (isTest ? content.AnyTests : content.AnyScenarios) = true;
        // Set before the filters are applied, like the two flags above, so they tell what the
        // catalogue offers even when the filters hide all of it.
        content.HasRoleplay |= scenario.Kind == ScenarioKind::Roleplay;
        if (Passes(scenario, filters, local))
            shown.push_back(&scenario);
    }
    // Tests and scenarios are sorted together; dealing them out afterwards in this order leaves
    // both lists sorted.
    Sort(shown, filters.Sort);
    for (const auto* scenario : shown) {
        auto card = MakeScenarioCard(deps, local, *scenario);
        (card.IsTesting ? content.Tests : content.Scenarios).push_back(std::move(card));
    }
    return content;
}

} // namespace ViviruZI::Application
