/*
 * Decides whether two states of the catalogue differ in a way that matters. Scenarios are paired
 * after sorting by draft id and courses are looked up by id, so the order of those lists has no
 * effect. The scenarios within a course are compared in the order given.
 */
#include "Platform/Content/ContentComparison.h"

#include <algorithm>
#include <map>

namespace ViviruZI::Platform {
namespace {

// These compare check entries as well as full records with full records: both have the members that count.

template <class Scenario>
std::vector<const Scenario*> SortedByDraftId(const std::vector<Scenario>& scenarios)
{
    // Sorting pointers leaves the snapshot's own order untouched; they are valid as long as the
    // vector is.
    std::vector<const Scenario*> sorted;
    for (const auto& scenario : scenarios)
        sorted.push_back(&scenario);
    std::ranges::stable_sort(sorted, {}, &Scenario::DraftId);
    return sorted;
}

template <class Scenario>
bool AreScenariosEqual(const std::vector<Scenario>& left, const std::vector<ScenarioSummary>& right)
{
    return std::ranges::equal(SortedByDraftId(left), SortedByDraftId(right), [](const auto* one, const auto* other) {
        // `Testing` counts against a check entry but not between two snapshots. A scenario that
        // goes from id "a" to "b" under the same draft id differs in both cases.
        const bool testingCounts = std::is_same_v<Scenario, ScenarioCheckEntry>;
        return one->Id == other->Id && one->DraftId == other->DraftId &&
               (!testingCounts || one->Testing == other->Testing);
    });
}

template <class Course>
bool IsCourseEqual(const Course& left, const CourseData& right)
{
    return left.Name == right.Name && left.Description == right.Description &&
           left.Client.value_or(ClientRef{}) == right.Client.value_or(ClientRef{}) &&
           std::ranges::equal(left.Scenarios, right.Scenarios, [](const auto& one, const auto& other) {
               // An absent `Testing` equals false.
               return one.DraftId == other.DraftId && (one.Testing == true) == (other.Testing == true);
           });
}

template <class Course>
bool AreCoursesEqual(const std::vector<Course>& left, const std::vector<CourseData>& right)
{
    std::map<std::string_view, const CourseData*> rightById;
    for (const auto& course : right)
        rightById[course.Id] = &course;

    return left.size() == right.size() && std::ranges::all_of(left, [&](const Course& course) {
               // A course without an id never matches, so it makes the lists unequal.
               return !course.Id.empty() && rightById.contains(course.Id) &&
                      IsCourseEqual(course, *rightById[course.Id]);
           });
}

} // namespace

bool MatchesCheck(const ContentSnapshot& current, const ContentCheck& check)
{
    // Absent scenarios mean a mismatch, absent courses do not.
    return check.Scenarios && AreScenariosEqual(*check.Scenarios, current.Scenarios) &&
           (!check.Courses || AreCoursesEqual(*check.Courses, current.Courses));
}

bool HasContentChanged(const ContentSnapshot& oldContent, const ContentSnapshot& newContent)
{
    return !AreScenariosEqual(oldContent.Scenarios, newContent.Scenarios) ||
           !AreCoursesEqual(oldContent.Courses, newContent.Courses);
}

} // namespace ViviruZI::Platform
