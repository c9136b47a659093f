/*
 * Builds a search card over a dimmed backdrop under the host's root, with one row for each scene
 * that the scenario lists. The rows are made once, in the constructor; typing only shows or hides
 * them. A tap on a row announces the jump, asks the player controller for the scene and starts the
 * closing fade. The close button and the backdrop start the same fade, which ends in Dispose and
 * then OnClosed, whereas a direct Dispose skips both the fade and the event.
 */
#include "Player/TestMode/SceneSearchOverlay.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"
#include "Player/Controllers/PlayerController.h"
#include "Player/TestMode/ElementRows.h"
#include "Player/TestMode/SceneGraphData.h"
#include "Player/TestMode/TestIcons.h"
#include "Player/TestMode/TestToolbar2D.h"
#include "Player/TestMode/ToolParts.h"
#include "Toolkit/Controls/ScrollView.h"

#include <algorithm>

namespace ViviruZI::Player::TestMode {

using namespace Toolkit;
using namespace std::chrono_literals;
using ToolParts::OnTap;
using ToolParts::Text;

namespace {

constexpr Color CardColor{0.15f, 0.155f, 0.175f, 0.98f};
constexpr Color HeaderColor{0.15f, 0.155f, 0.175f, 1};
constexpr Color RowColor{1, 1, 1, 0.07f};

} // namespace

// The scenario is moved into `_scenario`, so the body has to read the member and not the
// parameter. Backdrop and card are siblings under the root, so a tap inside the card does not
// bubble to the backdrop and close the overlay.
SceneSearchOverlay::SceneSearchOverlay(PlayerController& playerController,
                                       std::shared_ptr<const PlaybackScenario> scenario, const Ref<>& hostRoot)
    : _playerController(playerController), _scenario(std::move(scenario)), _root(hostRoot)
{
    _backdrop = _root->Add().WithName("scene-search-backdrop");
    _backdrop->Style().SetPosition(Positioning::Absolute).SetInset(0).SetBackgroundColor({0, 0, 0, 0.5f});
    OnTap(_backdrop, [this] { FadeOutAndClose(); });

    _panel = Make().WithName("scene-search");
    // The keys stay in the card: the scene's answers behind it are out of sight and out of reach.
    _panel->SetFocusScope(true);
    _panel->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(Percent(15))
        .SetRight(Percent(15))
        .SetTop(40)
        .SetBottom(40)
        .SetBackgroundColor(CardColor)
        .SetBorderRadius(12)
        .SetFlexDirection(FlexDirection::Column)
        .SetPadding(16)
        .SetOverflow(Overflow::Hidden)
        .SetOpacity(0)
        .SetScale(0.92f)
        .SetTransitions({{Property::Opacity, 250ms, Easing::EaseOut}, {Property::Scale, 350ms, Easing::EaseOutBack}});
    // The first layout starts the entrance: the card has by then been laid out at opacity 0 and
    // scale 0.92, which gives the transitions a state to run from. Later layouts are ignored, or a
    // resize during the closing fade would bring the card back.
    _panel->On<GeometryChangedEvent>([this, first = true]() mutable {
        if (std::exchange(first, false))
            _panel->Style().SetOpacity(1).SetScale(1);
    });

    auto header = Make();
    header->Style().SetFlexShrink(0).SetBackgroundColor(HeaderColor).SetPaddingBottom(4);
    const auto titleRow = header->Add();
    titleRow->Style()
        .SetFlexDirection(FlexDirection::Row)
        .SetJustifyContent(Justify::SpaceBetween)
        .SetAlignItems(Align::Center)
        .SetFlexShrink(0)
        .SetMarginBottom(12);
    Text(titleRow, L::Testing_Title_SearchScenes(), "test-toolbar__body-title")->Style().SetFontSize(14);
    const auto close = titleRow->Add().WithName("scene-search-close").WithClass("test-toolbar__round-btn");
    close->Style().SetSize(28, 28).SetMarginLeft(0);
    Text(close, TestIcons::Close, "test-toolbar__round-btn-icon")->Style().SetFontSize(12);
    OnTap(close, [this] { FadeOutAndClose(); });
    close->SetCancelControl(true);
    _searchField = header->Add<TextField>().WithName("scene-search-field").WithClass("test-toolbar__search-field");
    _searchField->SetPlaceholder(L::Testing_Placeholder_SearchScenes());

    auto list = Make<ScrollView>(ScrollAxis::Vertical).WithName("scene-search-list");
    list->SetScrollbarVisible(false);
    list->SetKeyList(true);
    list->Style().SetFlexGrow(1).SetFlexShrink(1).SetMarginTop(110);

    // `_rows` holds plain scene pointers, so the scenario must live as long as they do; the shared
    // `_scenario` sees to that.
    for (const auto* scene : ScenesByNumber(*_scenario))
        _rows.push_back({list->Add(CreateSceneRow(*scene)), scene});
    _noMatch = Text(list, "", "test-toolbar__body-title test-toolbar__search-empty").WithName("scene-search-empty");
    _noMatch->SetDisplayed(false);

    header->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(0)
        .SetRight(0)
        .SetTop(0)
        .SetPaddingLeft(16)
        .SetPaddingRight(16)
        .SetPaddingTop(16);
    // The header lies over the list, outside the flow, so the list needs a top margin of the
    // header's height. 110 serves until the first layout gives the real one. The card's padding
    // comes on top: a header 100 high puts the list at 116.
    header->On<GeometryChangedEvent>([list, first = true](const GeometryChangedEvent& event) mutable {
        if (std::exchange(first, false))
            list->Style().SetMarginTop(event.New.Height);
    });
    header->Style().Parse("border-top-left-radius: 12px; border-top-right-radius: 12px");

    _panel->Add(list);
    _panel->Add(header);
    _root->Add(_panel);

    // The filter runs a tick later and reads the field's value then, so several changes within one
    // tick all filter by the latest text.
    _searchField->OnValueChanged(
        [this](const std::string&) { _searchField->NextTick([this] { ApplyFilter(_searchField->Value()); }); });
    _searchField->After(300ms, [this] { _searchField->Focus(); });
}

SceneSearchOverlay::~SceneSearchOverlay()
{
    Dispose();
}

Ref<> SceneSearchOverlay::CreateSceneRow(const PlaybackScene& scene)
{
    auto row = Make().WithClass("test-toolbar__search-row");
    row->Style()
        .SetFlexDirection(FlexDirection::Row)
        .SetAlignItems(Align::Center)
        .SetFlexShrink(0)
        .SetHeight(44)
        .SetPaddingLeft(12)
        .SetPaddingRight(12)
        .SetMarginTop(4)
        .SetBackgroundColor(RowColor)
        .SetBorderRadius(8);
    TestToolbar2D::CreateNumberBadge(row, scene.Number);
    Text(row, SceneGraphData::SceneTitle(scene), "test-toolbar__body-title")
        .WithStyle("margin-left: 12px; flex-grow: 1; flex-shrink: 1; overflow: hidden; white-space: nowrap");
    // The event comes before GoToScene so that a listener can still prepare for the scene change,
    // as TestHistory::MarkNextJump requires.
    OnTap(row, [this, id = scene.Id] {
        OnJumpedToScene.Raise();
        _playerController.GoToScene(id);
        FadeOutAndClose();
    });
    return row;
}

void SceneSearchOverlay::ApplyFilter(const std::string& filter)
{
    // Spaces around the text do not count, so typing one after a word changes nothing and returns
    // early.
    const std::string text = Trim(filter);
    if (text == _lastFilter)
        return;
    _lastFilter = text;
    bool anyShown = false;
    for (const auto& [element, scene] : _rows) {
        // The number matches by any part of it: "1" finds scenes 1, 10 and 21. A scene without a
        // name is found by its number alone.
        const bool shown = text.empty() || Contains(std::to_string(scene->Number), text) ||
                           (!scene->Name.empty() && ContainsIgnoreCase(scene->Name, text));
        element->SetDisplayed(shown);
        anyShown = anyShown || shown;
    }
    const bool matchesNothing = !anyShown && !text.empty();
    // The typed text is escaped because the label would otherwise read markup in it.
    _noMatch->SetText(matchesNothing ? L::Testing_Message_NoSceneMatches(EscapeRichText(text)) : std::string());
    _noMatch->SetDisplayed(matchesNothing);
}

std::vector<const PlaybackScene*> SceneSearchOverlay::ShownScenes() const
{
    std::vector<const PlaybackScene*> shown;
    for (const auto& [element, scene] : _rows)
        if (element && element->IsDisplayed())
            shown.push_back(scene);
    return shown;
}

void SceneSearchOverlay::FadeOutAndClose()
{
    // `_closing` stays set, so a second tap during the fade neither restarts it nor raises
    // OnClosed twice.
    if (std::exchange(_closing, true) || !_panel)
        return;
    _panel->SetFocusScope(false);
    _panel->Style().SetTransitions(
        {{Property::Opacity, 150ms, Easing::EaseIn}, {Property::Scale, 150ms, Easing::EaseIn}});
    _panel->Style().SetOpacity(0).SetScale(0.95f);
    // 10 ms longer than the transitions, so the card is gone from sight before it is destroyed.
    _closeStep = _panel->After(160ms, [this] {
        // Ended first, for the owner usually destroys the overlay in answer.
        Dispose();
        OnClosed.Raise();
    });
}

void SceneSearchOverlay::Dispose()
{
    // Cancelling the step keeps a Dispose in mid-fade from raising OnClosed later. The references
    // are cleared below so that the destructor's own call finds nothing left to destroy.
    _closeStep.Cancel();
    if (_backdrop)
        _backdrop->Destroy();
    if (_panel)
        _panel->Destroy();
    _backdrop = nullptr;
    _panel = nullptr;
}

} // namespace ViviruZI::Player::TestMode
