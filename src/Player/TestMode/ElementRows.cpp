/*
 * Turns a scene's groups into rows for the test tools and supplies the wordings around them.
 * DescribeGroups chooses a shape by the group's layout and then by the type of its last element,
 * and takes names and details from the functions below it. Texts are copied, but elements and
 * slides are pointers into the scene, which must outlive the rows unchanged.
 */
#include "Player/TestMode/ElementRows.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"
#include "Player/TestMode/SceneGraphData.h"

#include <algorithm>

namespace ViviruZI::Player::TestMode {
namespace {

std::optional<std::string> LabelText(const PlaybackElement& element)
{
    return element.Label ? std::optional(element.Label->Text) : std::nullopt;
}

} // namespace

std::vector<GroupRows> DescribeGroups(const PlaybackScene& scene)
{
    std::vector<GroupRows> groups;
    for (const auto& group : scene.Groups) {
        if (group.Elements.empty())
            continue;
        const auto& elements = group.Elements;
        const auto& last = elements.back();
        GroupRows rows;
        // The layout is tested first, so a multiple choice is listed as one whatever its last
        // element is.
        if (group.Layout == LayoutType::MultipleChoice) {
            rows.Header = "Multiple choice";
            for (const auto& element : elements)
                rows.Rows.push_back({ElementDisplayName(element), ElementRowDetail(element), &element});
        } else if (last.Type == PlayerElementType::IconButton) {
            rows.Header = "Media panel";
            rows.IsMediaPanel = true;
            // A lone icon button is itself the front element, so its own label is not used and the
            // default text appears. A label that exists but is empty is kept as it is.
            const auto first = elements.size() > 1 ? LabelText(elements.front()) : std::nullopt;
            rows.MediaLabel = first.value_or("Open media panel");
            rows.Slides = &group.Slides;
        } else if (last.Type == PlayerElementType::Direction) {
            // The whole group becomes one row for its last element. The first element's label
            // wins, even when empty; the direction's own label counts only where the first has
            // none.
            const auto first = elements.size() >= 2 ? LabelText(elements.front()) : std::nullopt;
            rows.Rows.push_back({"Direction", first ? *first : LabelText(last).value_or(""), &last});
        } else {
            if (elements.size() > 1)
                rows.Header = "Information";
            for (const auto& element : elements)
                rows.Rows.push_back({ServerTypeName(element.Type), ElementRowDetail(element), &element});
        }
        groups.push_back(std::move(rows));
    }
    return groups;
}

std::string ServerTypeName(PlayerElementType type)
{
    return type == PlayerElementType::IconButton ? "Media Button" : SceneGraphData::TypeName(type);
}

std::string ElementDisplayName(const PlaybackElement& element)
{
    if (element.Type == PlayerElementType::Button) {
        // A label with the letter B gives "Answer B"; without a label or a letter the name is
        // "Button".
        const std::string letter = element.Label ? element.Label->Letter : "";
        return letter.empty() ? "Button" : "Answer " + letter;
    }
    return element.Type == PlayerElementType::Tooltip ? "Question" : ServerTypeName(element.Type);
}

std::string ElementRowDetail(const PlaybackElement& element)
{
    if (element.Type != PlayerElementType::Audio)
        return LabelText(element).value_or("");
    // Missing audio data reads as auto-play without a loop.
    if (!element.Audio)
        return "Auto-play";
    const std::string kind = element.Audio->Interaction == AudioInteraction::Icon ? "Icon" : "Auto-play";
    return element.Audio->Loop ? kind + " · loop" : kind;
}

bool HasGoButton(const PlaybackElement& element)
{
    // RandomScene gives false, since it holds a list of candidates and not one target.
    const auto& action = element.Action;
    return (action.Type == ElementActionType::GoToScene && !action.TargetSceneId.empty()) ||
           action.Type == ElementActionType::GoToEnding;
}

std::string Shorten(const std::string& text, std::size_t units)
{
    // `units` must be at least 3, as the subtraction is unsigned. With 10 units, a text of 12 is
    // cut to a prefix of 7 and the dots.
    return Utf16Length(text) <= units ? text : Utf16Prefix(text, units - 3) + "...";
}

std::vector<const PlaybackScene*> ScenesByNumber(const PlaybackScenario& scenario)
{
    std::vector<const PlaybackScene*> scenes;
    // Ids without a scene are skipped. The result points into the scenario, which must outlive it.
    for (const auto& id : scenario.SceneOrder)
        if (const auto found = scenario.Scenes.find(id); found != scenario.Scenes.end())
            scenes.push_back(&found->second);
    std::ranges::stable_sort(scenes, {}, &PlaybackScene::Number);
    return scenes;
}

std::string ScoringSystemText(const PlaybackScenario& scenario)
{
    // A scenario without a scoring system reads as a disabled one.
    switch (scenario.ScoringSystem ? scenario.ScoringSystem->Kind : ScoringSystemKind::Disabled) {
    case ScoringSystemKind::Subtract: return L::Testing_Label_ScoringSystemSubtractPoints();
    case ScoringSystemKind::Add: return L::Testing_Label_ScoringSystemAddPoints();
    default: return L::Testing_Label_ScoringSystemNoPoints();
    }
}

std::string JumpName(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Search: return L::Testing_Label_JumpSearch();
    case HistoryKind::Back: return L::Testing_Label_JumpBack();
    case HistoryKind::Home: return L::Testing_Label_JumpHome();
    case HistoryKind::Graph: return L::Testing_Label_JumpGraph();
    // Ordinary flow is no jump and has no name, so it falls through to the empty string.
    case HistoryKind::Flow: break;
    }
    return "";
}

} // namespace ViviruZI::Player::TestMode
