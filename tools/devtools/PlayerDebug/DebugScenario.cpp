/*
 * Builds a fixed scenario in memory, so that the player can be tried without a download or media.
 * Two small helpers fill in elements and groups, one function per scene lists its groups, and
 * `CreateTestScenario` joins them with endings and a theme. The first scene leads to the second or
 * to the ending, and the second leads back or ends, so both kinds of jump can be tried in a loop.
 */
#include "DebugScenario.h"

namespace ViviruZI::DevTools {

namespace {

using enum PlayerElementType;
using enum LayoutType;

// These targets have to match the keys of the scene map in `CreateTestScenario`; renaming a scene
// means changing both.
const ElementAction ToScene1{ElementActionType::GoToScene, "scene-1"};
const ElementAction ToScene2{ElementActionType::GoToScene, "scene-2"};
const ElementAction ToEnding{ElementActionType::GoToEnding};

PlaybackElement Element(std::string id, PlayerElementType type, SphericalPosition position, std::string label,
                        ElementAction action = {}, int points = 0, std::string letter = {})
{
    PlaybackElement element{
        .Id = std::move(id), .Type = type, .Action = std::move(action), .Points = points, .Position = position};
    // An empty text leaves the label at its defaults and drops the letter too, as for the timer
    // "e10" and the icon button "e13".
    if (!label.empty())
        element.Label = {.Text = std::move(label), .Show = true, .Letter = std::move(letter)};
    // Only the settings that belong to the element's type are filled in; tooltips, plain buttons
    // and directions need none.
    if (type == Hotspot)
        element.Hotspot = {.Size = HotspotSize::Medium};
    else if (type == Timer)
        element.Timer = {30};
    else if (type == IconButton)
        element.Icon = {"2B"};
    return element;
}

PlaybackGroup Group(std::string id, LayoutType layout, float fadeInTime, std::vector<PlaybackElement> elements)
{
    return {.GroupId = std::move(id), .Layout = layout, .FadeInTime = fadeInTime, .Elements = std::move(elements)};
}

std::vector<PlaybackGroup> FirstSceneGroups()
{
    // The groups differ in fade-in time, from 0 to 3, so that they do not all appear at once. The
    // choices offer 10, 5 and 0 points and the way back from the second scene another 5; option A
    // and the way back make 10 + 5 = 15, the first number of the last ending.
    return {
        Group("single-tooltip", Single, 0, {Element("e1", Tooltip, {0, 0}, "Welcome to the scene")}),
        Group("stacked-info", Stacked, 1,
              {Element("e2", Tooltip, {90, 10}, "Click the button below"),
               Element("e3", Button, {90, 5}, "Continue", ToScene2, 0, "A")}),
        Group("stacked-hotspot", Stacked, 2,
              {Element("e4", Tooltip, {180, -15}, "Look at this area"),
               Element("e5", Hotspot, {180, -20}, "Hotspot", ToScene2)}),
        Group("mpc-group", MultipleChoice, 0.5f,
              {Element("e6", Tooltip, {270, 0}, "What do you do?"),
               Element("e7", Button, {270, 0}, "Option A", ToScene2, 10, "A"),
               Element("e8", Button, {270, 0}, "Option B", ToScene2, 5, "B"),
               Element("e9", Button, {270, 0}, "Option C", ToEnding, 0, "C")}),
        Group("single-timer", Single, 3, {Element("e10", Timer, {45, 20}, "", ToScene2)}),
        Group("single-direction", Single, 0, {Element("e11", Direction, {315, -10}, "Go this way", ToScene2)}),
        Group("stacked-icon-button", Stacked, 0,
              {Element("e12", Tooltip, {135, 5}, "Add item"), Element("e13", IconButton, {135, 0}, "", ToScene2)}),
    };
}

std::vector<PlaybackGroup> SecondSceneGroups()
{
    return {
        Group("s2-back", Stacked, 0,
              {Element("s2-e1", Tooltip, {0, 0}, "You arrived at Scene 2!"),
               Element("s2-e2", Button, {0, -5}, "Go back to Scene 1", ToScene1, 5)}),
        Group("s2-ending", Single, 0, {Element("s2-e3", Button, {180, 0}, "End scenario", ToEnding)}),
        Group("s2-direction", Single, 0, {Element("s2-e4", Direction, {90, -15}, "", ToScene1)}),
    };
}

} // namespace

PlaybackScenario CreateTestScenario()
{
    const std::vector<EndingSettingData> endings{
        {0, 0, "Try again!"}, {5, 1, "Not bad"}, {10, 2, "Good job!"}, {15, 3, "Perfect!"}};
    // Each scene's key repeats its `Id`, and the start scene and the scene order use the same
    // strings, so the four places have to change together.
    return {
        .Id = "test-scenario",
        .DraftId = "test-draft",
        .Name = "Debug Test Scenario",
        .StartSceneId = "scene-1",
        .Scenes = {{"scene-1", {.Id = "scene-1", .Number = 1, .Name = "Test Scene 1", .Groups = FirstSceneGroups()}},
                   {"scene-2", {.Id = "scene-2", .Number = 2, .Name = "Test Scene 2", .Groups = SecondSceneGroups()}}},
        .SceneOrder = {"scene-1", "scene-2"},
        .ScoringSystem = ScoringSystemData{.NoStarDescription = "No score", .EndingSettings = endings},
        .Theme = {"#FF6B35"}};
}

} // namespace ViviruZI::DevTools
