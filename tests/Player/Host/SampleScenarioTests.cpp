/*
 * Plays the sample scenarios from start to ending by every route in a table, once for each means
 * of input. A script lists the scenarios as JSON, which is converted and started on a TestRun. For
 * each step the test waits until the current scene offers a matching element, then selects it or
 * lets its timer run out. At the end the recorded events, points and stars are compared with the
 * route.
 */
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/SourcePath.h"
#include "Core/Text/Strings.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Player/Support/TestRun.h"

namespace ViviruZI::Testing {
namespace {

/// Without its media, which plays no part in where the elements are or what they do.
PlaybackScenario SampleScenario(const std::string& folderName)
{
    // Static, so the script runs once per process however many routes ask. If it fails, the
    // exception leaves the variable uninitialized and the next call tries again.
    static const JsonValue all = [] {
        const TempDirectory folder;
        const auto script = SourcePath("tests/Player/Host/sample-scenarios.mjs");
        // The exit status is all that comes back from the call, so the listing travels through a
        // file.
        if (std::system(fmt::format("node '{}' > '{}'", script.string(), (folder / "all").string()).c_str()) != 0)
            throw std::runtime_error("Could not list the sample scenarios");
        return JsonValue::Parse(Files::ReadAll(folder / "all"));
    }();
    return ScenarioConverter::Convert(Json::FromValue<ScenarioData>(all[folderName]), MediaSize::Normal, "#FF6B35");
}

struct Route {
    std::string Scenario;
    /// Each is the scene that an element leads to, "end", or its label; "|" separates those of a random scene.
    std::vector<std::string> Steps;
    /// The initials of the recorded events.
    std::string Events;
    // Points and stars are independent: the forklift route with 0 points earns 5 stars, the one
    // with 20 earns 3.
    int Points;
    int Stars;
};

const Route Routes[] = {
    {"1-safety-walk", {"equipped", "crossing", "spill", "carton", "exit", "dock", "end"}, "SCCCCCCCE", 100, 5},
    {"1-safety-walk", {"unequipped", "crossing", "spill", "carton", "exit", "dock", "end"}, "SCCCCCCCE", 80, 3},
    {"1-safety-walk",
     {"unequipped", "crossing", "Walk on: it must give way", "spill", "carton", "exit", "dock", "end"},
     "SCCCCCCCCE",
     60,
     1},
    {"2-forklifts", {"lane", "At least three metres|Never"}, "SCCCCE", 0, 5},
    {"2-forklifts", {"blind-corner", "lane", "At least three metres|Never"}, "SCCCCCE", 10, 4},
    {"2-forklifts",
     {"Lift the load to see under it", "lane", "An arm's length|When wearing a helmet"},
     "SCCCCCE",
     20,
     3},
    {"3-fire-drill", {"alarm", "extinguisher", "route", "yard", "end"}, "SCCCCCE", 100, 5},
    {"3-fire-drill", {"alarm", "too-slow", "extinguisher", "route", "yard", "end"}, "SCTCCCCE", 75, 3},
    {"3-fire-drill",
     {"alarm", "extinguisher", "live-current", "route", "wrong-way", "yard", "Go back in for your phone"},
     "SCCCCCCCE",
     25,
     1},
    {"4-site-tour", {"aisle", "lobby", "aisle", "report", "aisle", "dock", "yard", "end"}, "SCCCCCCCCE", 0, -1},
    {"5-tutorial", {"hotspots", "end"}, "SCCE", 0, -1},
    {"6-spill-draft", {"first-step", "safe", "end"}, "SCCCE", 20, 5},
    {"6-spill-draft", {"first-step", "slip", "end"}, "SCCCE", 10, 2},
    {"7-too-new", {"end"}, "SCE", 0, -1},
};

// For the step "At least three metres|Never" an element labelled with either text will do, since a
// random scene may offer one or the other. Elements without an action never match, whatever their
// label.
bool Answers(const PlaybackElement& element, const std::string& step)
{
    if (element.Action.Type == ElementActionType::None)
        return false;
    const auto leadsTo = element.Action.Type == ElementActionType::GoToEnding ? "end" : element.Action.TargetSceneId;
    return leadsTo == step || (element.Label && std::ranges::count(Split(step, '|'), element.Label->Text) > 0);
}

// Returns the first match in group order, or null if the scene offers none. The pointer refers
// into the scene passed in.
const PlaybackElement* FindStep(const PlaybackScene& scene, const std::string& step)
{
    for (const auto& group : scene.Groups)
        for (const auto& element : group.Elements)
            if (Answers(element, step))
                return &element;
    return nullptr;
}

// Indexed by the parameter's position, so the order must match the values in the instantiation at
// the end.
constexpr const char* MeansNames[] = {"Touch", "Gaze", "Controller"};

class SampleScenarioTest : public testing::TestWithParam<Means> {};

TEST_P(SampleScenarioTest, EveryEndingCanBeReached)
{
    // One run plays all routes in turn, so whatever a route leaves behind would show in the next.
    TestRun run(GetParam());
    for (const Route& route : Routes) {
        SCOPED_TRACE(fmt::format("{} for {} points", route.Scenario, route.Points));
        run.Start(SampleScenario(route.Scenario), {.MpcGazeArrows = GetParam() == Means::Gaze});
        for (const auto& step : route.Steps) {
            const PlaybackElement* element = nullptr;
            // The previous step may still be changing scenes, so this keeps looking at whichever
            // scene is current until the step can be found there.
            run.Engine().RunUntil([&] { return (element = FindStep(*run.State().CurrentScene(), step)) != nullptr; });
            // The step's own answer must be the first new one; others may follow it within the
            // same wait.
            const std::size_t before = run.Answers.size();
            // A timer cannot be selected, so time passes instead, in coarse steps of 100 ms.
            if (element->Timer)
                run.Engine().Advance(16s, 100ms);
            else
                run.Select(element->Id);
            ASSERT_GT(run.Answers.size(), before) << step;
            ASSERT_EQ(run.Answers[before], element->Id) << step;
        }

        ASSERT_TRUE(run.Result && run.Result->Completed);
        std::string initials;
        // Click shares its initial with the C in the table. It becomes "?", which no route
        // contains, so a recorded click fails the comparison.
        for (const auto& event : run.Result->Events)
            initials += event.Kind == EventKind::Click ? '?' : fmt::format("{}", event.Kind).front();
        EXPECT_EQ(std::tie(initials, run.Result->TotalPoints, run.Result->Stars),
                  std::tie(route.Events, route.Points, route.Stars));
    }
}

INSTANTIATE_TEST_SUITE_P(By, SampleScenarioTest, testing::Values(Means::Touch, Means::Gaze, Means::Controller),
                         [](const auto& test) { return MeansNames[test.index]; });

} // namespace
} // namespace ViviruZI::Testing
