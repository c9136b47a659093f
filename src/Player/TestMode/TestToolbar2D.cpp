/*
 * Builds a folding toolbar on a flat overlay document and keeps its texts and lists in step with
 * the player. Taps on home and back go to the history, a "go" button hands its element to the
 * player controller, and search, graph and media slides are raised as events for the owner. In
 * return the player's scene, points and activation events update the history first and then the
 * widgets that read it. The elements and points bodies are filled only while unfolded: unfolding
 * rebuilds them, and so does a scene change while they are open. The widgets must exist before the
 * subscriptions are made, and those end before the document is disposed of.
 */
#include "Player/TestMode/TestToolbar2D.h"

#include "Engine/Device/Screen.h"
#include "Localization/L.h"
#include "Player/Controllers/PlayerController.h"
#include "Player/TestMode/SceneGraphData.h"
#include "Player/TestMode/TestIcons.h"
#include "Player/TestMode/ToolParts.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Panels/Panel.h"
#include "UI/Utils/DragScrollManipulator.h"
#include "UI/Utils/TextDirection.h"

#include <fmt/format.h>

namespace ViviruZI::Player::TestMode {

using namespace Toolkit;
using namespace std::chrono_literals;
using ToolParts::OnTap;
using ToolParts::Text;

namespace {

// Applies only while the toolbar is unfolded; folding clears the width.
constexpr float ToolbarWidth = 330;
// The smallest left margin. A safe area can push the toolbar further in, not closer to the edge.
constexpr float WrapperLeft = 30;
// Also counted as the margin below the toolbar when its height is limited to the screen.
constexpr float WrapperTop = 16;
/// On a screen that has room for it.
constexpr float WrapperMaxHeight = 480;
// For scene numbers. Points badges take their colour from the number of points instead.
constexpr Color BadgeColor{0.4f, 0.4f, 0.45f, 1};
// The limit given to `Shorten` for an element's detail. Media labels are shown at full length.
constexpr std::size_t DetailUnits = 40;

// The colour comes from the scene graph's own scale, so a number of points looks the same here and
// on the graph's edges.
void PointsBadge(const Ref<>& parent, int points)
{
    auto badge = parent->Add().WithClass("test-toolbar__points-badge").Unpickable();
    badge->Style().SetBackgroundColor(SceneGraphData::GetEdgeColor(points));
    Text(badge, std::to_string(points), "test-toolbar__points-badge-label");
}

Ref<> GoButton(const Ref<>& parent, std::function<void()> action)
{
    auto button = parent->Add().WithClass("test-toolbar__element-go-btn");
    Text(button, TestIcons::Right, "test-toolbar__element-go-icon");
    OnTap(button, std::move(action));
    return button;
}

} // namespace

// The history is built from the member `_scenario`, because the parameter has been moved from by
// then. That relies on `_scenario` being declared before `_history` in the class.
TestToolbar2D::TestToolbar2D(PlayerController& playerController, std::shared_ptr<const PlaybackScenario> scenario)
    : _playerController(playerController), _scenario(std::move(scenario)), _history(playerController, _scenario)
{
    // Comes before the subscriptions, since their handlers write to the widgets made here.
    Build();
    _subscriptions +=
        _playerController.OnRequestSceneLoad.Subscribe([this](const auto& scene) { OnSceneChanged(scene); });
    _subscriptions += _playerController.OnPointsChanged.Subscribe([this](int total) { OnPointsChanged(total); });
    _subscriptions += _playerController.OnElementActivated.Subscribe(
        [this](const auto& element, const auto* scene) { OnElementActivated(element, scene); });
}

void TestToolbar2D::Build()
{
    _document.emplace("TestToolbar2D", OverlayDocument::FlatSettings(), OverlayOrder::TestToolbar);
    const auto root = _document->Root();
    // The root covers the whole screen, so it must not be pickable or it would take the touches
    // meant for what lies under it.
    root->SetPickable(false);
    root->Style().SetSize(Percent(100), Percent(100));
    _document->AddStyleSheet("test-toolbar");

    auto scroll = root->Add<ScrollView>(ScrollAxis::Vertical).WithClass("test-toolbar__scroll");
    scroll->SetScrollbarVisible(false);
    scroll->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(WrapperLeft)
        .SetTop(WrapperTop)
        .SetMaxHeight(WrapperMaxHeight);
    // Keeps the content at the height of the toolbar instead of stretching it to fill the scroll
    // view.
    scroll->Content()->Style().SetFlexGrow(0);
    // The scroll view and its inner parts are left out of picking as the root is, so that their
    // empty areas do not catch touches; the pill, buttons and cards inside handle the taps.
    scroll->SetPickable(false);
    scroll->Viewport()->SetPickable(false);
    scroll->Content()->SetPickable(false);
    // With the scrollbar hidden, dragging is how a toolbar taller than its limit is scrolled.
    scroll->AddManipulator<UI::DragScrollManipulator>();
    _scrollWrapper = scroll;

    _toolbar = scroll->Add().WithClass("test-toolbar");
    _toolbar->Style().SetWidth(ToolbarWidth);
    const auto row = _toolbar->Add().WithClass("test-toolbar__row");
    const auto pill = row->Add().WithName("test-pill").WithClass("test-toolbar__pill");
    Text(pill, "Test", "test-toolbar__pill-label");
    _pillIcon = Text(pill, TestIcons::ChevronUp, "test-toolbar__pill-icon");
    OnTap(pill, [this] { OnToggleExpanded(); });

    const auto buttons = row->Add().WithClass("test-toolbar__row-buttons");
    // Home and back act through the history. Search and graph only raise events, as their overlays
    // belong to the owner of the toolbar.
    CreateRoundButton(buttons, TestIcons::Home, [this] { _history.GoHome(); })->SetName("test-home");
    _backBtn = CreateRoundButton(buttons, TestIcons::Back, [this] { _history.GoBack(); });
    _backBtn->SetName("test-back");
    CreateRoundButton(buttons, TestIcons::Search, [this] { OnSearchPressed.Raise(); })->SetName("test-search");
    CreateRoundButton(buttons, TestIcons::Graph, [this] { OnGraphPressed.Raise(); })->SetName("test-graph");
    // Sets the button's first state from the history; it needs `_backBtn`, so it stays below the
    // line that creates it.
    UpdateBackState();

    _sectionsPanel = _toolbar->Add().WithClass("test-toolbar__sections");
    // The "1" stands until the first scene change writes the real number. The minimum height is
    // cleared before the toggle so that folding the card lets the toolbar shrink; unfolding
    // measures it again.
    _sceneCard = CreateSectionCard(L::Testing_Label_SceneTab(), "1", [this] {
        _toolbar->Style().Clear(Property::MinHeight);
        ToggleCard(_sceneExpanded, _sceneCard, _sceneBody);
        if (_sceneExpanded)
            FixToolbarHeight();
    });
    _sceneCard->SetName("test-scene-card");
    _sceneValue = _sceneCard->Get<Label>(".test-toolbar__card-value");
    _sceneBody = _sectionsPanel->Add().WithClass("test-toolbar__card-body");
    _sceneBody->SetDisplayed(false);
    _sceneBodyTitle = Text(_sceneBody, "", "test-toolbar__body-title");
    _sceneBodyDesc = Text(_sceneBody, "", "test-toolbar__body-description");

    // No value is passed, so this card has no value label to look up. Its body stays empty until
    // the card is unfolded.
    _elementsCard = CreateSectionCard(L::Testing_Label_ElementsTab(), nullptr, [this] {
        ToggleCard(_elementsExpanded, _elementsCard, _elementsBody);
        if (_elementsExpanded)
            RebuildElementsList();
    });
    _elementsCard->SetName("test-elements-card");
    _elementsBody = _sectionsPanel->Add();
    _elementsBody->Style().SetAlignSelf(Align::Stretch).SetFlexShrink(0);
    _elementsBody->SetDisplayed(false);

    // The card shows the running total even when folded; the history below it is built on
    // unfolding.
    _pointsCard = CreateSectionCard(L::Testing_Label_TotalPoints(), "0", [this] {
        ToggleCard(_pointsExpanded, _pointsCard, _pointsBody);
        if (_pointsExpanded)
            RebuildPointsBody();
    });
    _pointsCard->SetName("test-points-card");
    _pointsValue = _pointsCard->Get<Label>(".test-toolbar__card-value");
    _pointsBody = _sectionsPanel->Add().WithClass("test-toolbar__card-body");
    _pointsBody->Style().SetFlexShrink(0);
    _pointsBody->SetDisplayed(false);

    // Clear of a cut-out at the left of a phone held sideways.
    // A screen shorter than the toolbar's tallest would cut its last rows off; it scrolls within the screen instead.
    root->On<GeometryChangedEvent>([this](const GeometryChangedEvent& event) {
        // A root 400 high gives 400 - 2 * 16 = 368. From 512 upwards the limit stays at 480.
        _scrollWrapper->Style().SetMaxHeight(std::min(WrapperMaxHeight, event.New.Height - 2 * WrapperTop));
    });
    root->On<GeometryChangedEvent>([this, first = true]() mutable {
        // `first` lives in the mutable lambda, so the left margin is worked out at the first
        // layout and later geometry changes return here.
        if (!std::exchange(first, false))
            return;
        const auto* panel = _scrollWrapper->GetPanel();
        const auto& screen = Engine::Screen::Current();
        const float safeLeft = screen.SafeArea().X;
        if (!panel || safeLeft <= 0)
            return;
        const float scale = panel->PixelScale();
        // The safe area is in screen pixels and the style in panel units, hence the division. A
        // safe left of 132 at a scale of 3 gives 44 + 8 = 52; one of 60 gives 28, and the margin
        // stays at 30.
        _scrollWrapper->Style().SetLeft(std::max(WrapperLeft, safeLeft / scale + 8));
    });
}

Ref<> TestToolbar2D::CreateNumberBadge(const Ref<>& parent, int number)
{
    auto badge = parent->Add().WithClass("test-toolbar__scene-badge").Unpickable();
    badge->Style().SetBackgroundColor(BadgeColor);
    Text(badge, std::to_string(number), "test-toolbar__scene-badge-label");
    return badge;
}

Ref<> TestToolbar2D::CreateRoundButton(const Ref<>& parent, const char* icon, std::function<void()> action)
{
    auto button = parent->Add().WithClass("test-toolbar__round-btn");
    Text(button, icon, "test-toolbar__round-btn-icon");
    OnTap(button, std::move(action));
    return button;
}

// Makes only the header of a section. The caller adds the body to `_sectionsPanel` straight
// afterwards, which places it under its card. A null value leaves the value label out, while an
// empty string would still create one.
Ref<> TestToolbar2D::CreateSectionCard(const std::string& title, const char* value, std::function<void()> action)
{
    auto card = _sectionsPanel->Add().WithClass("test-toolbar__card");
    Text(card, title, "test-toolbar__card-title");
    if (value)
        Text(card, value, "test-toolbar__card-value");
    Text(card, TestIcons::ChevronDown, "test-toolbar__card-chevron");
    OnTap(card, std::move(action));
    return card;
}

void TestToolbar2D::SetVisible(bool visible)
{
    // The root is null once the toolbar has been disposed of, and the call then does nothing.
    if (const auto root = RootElement())
        root->SetDisplayed(visible);
}

void TestToolbar2D::SetContentVisible(bool visible)
{
    if (!_scrollWrapper)
        return;
    // Hiding takes effect at once, without a transition. The root stays displayed, because the
    // search is built inside it.
    if (!visible)
        return _scrollWrapper->SetDisplayed(false);
    _scrollWrapper->SetDisplayed(true);
    _scrollWrapper->Style().SetOpacity(0).SetScale(0.95f).SetTransitions(
        {{Property::Opacity, 200ms, Easing::EaseOut}, {Property::Scale, 250ms, Easing::EaseOutBack}});
    // The end values are set a tick later, so that the transitions have the faded, slightly
    // smaller state to start from. The lambda holds its own reference to the wrapper, as `Dispose`
    // may clear the member in between.
    _scrollWrapper->NextTick([wrapper = _scrollWrapper] { wrapper->Style().SetOpacity(1).SetScale(1); });
}

// Also called by the destructor, so it must bear being run twice. The subscriptions and the
// pending height step go first, because both call back into this object and its widgets.
void TestToolbar2D::Dispose()
{
    _subscriptions.Clear();
    _heightFix.Cancel();
    if (_document)
        _document->Dispose();
    _document.reset();
    _scrollWrapper = nullptr;
}

void TestToolbar2D::OnSceneChanged(const PlaybackScene& scene)
{
    // Must come first: the back button and the section values below are read from the history.
    _history.OnSceneChanged(scene);
    UpdateBackState();
    UpdateSectionValues();
    if (_pointsExpanded)
        RebuildPointsBody();
}

// Updates the number on the card alone. The list in the points body is rebuilt by scene changes,
// activations and unfolding.
void TestToolbar2D::OnPointsChanged(int totalPoints)
{
    if (_pointsValue)
        _pointsValue->SetText(std::to_string(totalPoints));
}

void TestToolbar2D::OnElementActivated(const PlaybackElement& element, const PlaybackScene* scene)
{
    // An activation without a scene is not recorded, since the history needs the scene it happened
    // in.
    if (!scene)
        return;
    _history.OnElementActivated(element, *scene);
    if (_pointsExpanded)
        RebuildPointsBody();
}

void TestToolbar2D::OnToggleExpanded()
{
    _expanded = !_expanded;
    _sectionsPanel->SetDisplayed(_expanded);
    _pillIcon->SetText(_expanded ? TestIcons::ChevronUp : TestIcons::ChevronDown);
    // Unfolded, the toolbar has its fixed width; folded, the inline width is dropped so that it no
    // longer reserves room for the cards.
    if (_expanded)
        _toolbar->Style().SetWidth(ToolbarWidth);
    else
        _toolbar->Style().Clear(Property::Width);
    // A minimum height measured for the unfolded cards would otherwise keep the folded toolbar
    // tall.
    _toolbar->Style().Clear(Property::MinHeight);
    if (_expanded)
        FixToolbarHeight();
}

// `expanded` is the caller's own flag, flipped before returning, so callers test it afterwards to
// decide whether to fill the body. The card must come from `CreateSectionCard`, which gives it the
// chevron looked up here.
void TestToolbar2D::ToggleCard(bool& expanded, const Ref<>& card, const Ref<>& body)
{
    expanded = !expanded;
    body->SetDisplayed(expanded);
    card->SetClass("test-toolbar__card--expanded", expanded);
    card->Get<Label>(".test-toolbar__card-chevron")->SetText(expanded ? TestIcons::ChevronUp : TestIcons::ChevronDown);
}

// Makes the toolbar at least tall enough for its sections. The measuring waits 100 ms so that the
// layout can settle after the change, and a new call cancels the pending one, so a burst of
// changes is measured once.
void TestToolbar2D::FixToolbarHeight()
{
    _toolbar->Style().Clear(Property::MinHeight);
    _heightFix.Cancel();
    _heightFix = _toolbar->After(100ms, [this] {
        // With the sections starting at 60 and 200 high, 200 + 60 + 16 = 276 is needed. A toolbar
        // of 250 gets a minimum height of 276, and one of 300 is left alone.
        const float needed = _sectionsPanel->Height() + _sectionsPanel->Layout().Y + 16;
        if (_toolbar->Height() < needed)
            _toolbar->Style().Parse(fmt::format("min-height: {}px", needed));
    });
}

// Has to run after the history changes, as it copies the history's answer to the button.
void TestToolbar2D::UpdateBackState()
{
    const bool disabled = !_history.CanGoBack();
    _backBtn->SetClass("test-toolbar__round-btn--disabled", disabled);
    _backBtn->SetPickable(!disabled);
    // Nor does Tab stop at it.
    _backBtn->SetEnabled(!disabled);
}

void TestToolbar2D::UpdateSectionValues()
{
    // Without a current scene the scene card keeps its last texts; the points below are refreshed
    // all the same.
    if (const auto* scene = _history.CurrentScene()) {
        _sceneValue->SetText(std::to_string(scene->Number));
        const std::string title = SceneGraphData::SceneTitle(*scene);
        _sceneBodyTitle->SetText(title);
        _sceneBodyDesc->SetText(scene->Description);
        // The direction is applied to title and description separately, each from its own text.
        UI::TextDirection::Apply(_sceneBodyTitle, title);
        UI::TextDirection::Apply(_sceneBodyDesc, scene->Description);
        FixToolbarHeight();
    }
    _pointsValue->SetText(std::to_string(_playerController.TotalPoints()));
    // A folded list is left as it is, because unfolding it rebuilds it for the scene then current.
    if (_elementsExpanded)
        RebuildElementsList();
}

void TestToolbar2D::RebuildElementsList()
{
    // A "go" that leads to another scene lands here while its own tap is still being handled; the old rows stay
    // alive until the end of the frame.
    _elementsBody->Clear();
    const auto* scene = _history.CurrentScene();
    if (!scene)
        return;
    for (const auto& group : DescribeGroups(*scene)) {
        const auto box = _elementsBody->Add().WithClass("test-toolbar__group-box");
        if (!group.Header.empty())
            Text(box, group.Header, "test-toolbar__group-header");
        if (group.IsMediaPanel)
            AddMediaRow(box, group);
        for (const auto& row : group.Rows)
            AddElementRow(box, row);
        // The first child is a row only when the group has no header. Under a header no row gets
        // this class.
        if (box->ChildCount() > 0 && box->ChildAt(0)->HasClass("test-toolbar__element-row"))
            box->ChildAt(0)->AddClass("test-toolbar__element-row--first");
    }
    // Done after the loop, when the last box is known. A scene without groups leaves the body
    // empty and has nothing to mark.
    if (_elementsBody->ChildCount() > 0)
        _elementsBody->ChildAt(_elementsBody->ChildCount() - 1)->AddClass("test-toolbar__group-box--last");
}

void TestToolbar2D::AddElementRow(const Ref<>& box, const ElementRow& row)
{
    const auto line = box->Add().WithClass("test-toolbar__element-row");
    const auto info = line->Add().WithClass("test-toolbar__element-info").Unpickable();
    Text(info, row.Name, "test-toolbar__element-type");
    if (!row.Detail.empty())
        Text(info, Shorten(row.Detail, DetailUnits), "test-toolbar__element-label");
    const auto& element = *row.Element;
    // Needs both a scoring system in the scenario and points other than zero; negative points get
    // a badge too.
    if (_scenario->ScoringSystem && element.Points != 0)
        PointsBadge(line, element.Points);
    // The lambda captures the element by value, so the button does not depend on the row
    // description, which is gone after the rebuild.
    if (HasGoButton(element))
        GoButton(line, [this, element] { _playerController.HandleElementActivated(element); });
}

void TestToolbar2D::AddMediaRow(const Ref<>& box, const GroupRows& group)
{
    const auto line = box->Add().WithClass("test-toolbar__element-row");
    const auto info = line->Add().WithClass("test-toolbar__element-info").Unpickable();
    Text(info, "Media Button", "test-toolbar__element-type");
    if (!group.MediaLabel.empty())
        Text(info, group.MediaLabel, "test-toolbar__element-label");
    // The button keeps its own copy of the slides and raises the event with it. A group with no
    // slides gets the row without a button.
    if (group.Slides && !group.Slides->empty())
        GoButton(line, [this, slides = *group.Slides] { OnOpenMediaPanel.Raise(slides); });
}

// Rebuilds the whole body from the history and the current total. The scoring row appears only if
// the scenario has a scoring system, while the total is shown either way.
void TestToolbar2D::RebuildPointsBody()
{
    _pointsBody->Clear();
    Text(_pointsBody, L::Testing_Title_PointsPanel(), "test-toolbar__group-header");
    if (_scenario->ScoringSystem) {
        const auto row = _pointsBody->Add();
        row->Style().SetFlexDirection(FlexDirection::Row).SetMarginTop(8).SetFlexShrink(0);
        Text(row, L::Testing_Label_ScoringSystem(), "test-toolbar__element-type");
        Text(row, ScoringSystemText(*_scenario), "test-toolbar__element-label")
            ->Style()
            .SetMarginTop(0)
            .SetMarginLeft(8);
    }
    const auto total = _pointsBody->Add();
    total->Style()
        .SetFlexDirection(FlexDirection::Row)
        .SetJustifyContent(Justify::SpaceBetween)
        .SetMarginTop(4)
        .SetFlexShrink(0);
    Text(total, L::Testing_Label_TotalPoints(), "test-toolbar__element-type");
    _pointsBodyTotal = Text(total, std::to_string(_playerController.TotalPoints()), "test-toolbar__element-type");
    // Flow entries are steps taken through an element; every other kind is drawn as a jump, so a
    // new kind would land there as well.
    for (const auto& entry : _history.Entries())
        entry.Kind == HistoryKind::Flow ? AddFlowEntry(entry) : AddJumpEntry(entry);
}

// Shows the number of the scene left, then the scene name and element label, with a missing one
// shown as empty text. Zero points get no badge.
void TestToolbar2D::AddFlowEntry(const HistoryEntry& entry)
{
    const auto row = _pointsBody->Add().WithClass("test-toolbar__element-row test-toolbar__history-row");
    CreateNumberBadge(row, entry.FromSceneNumber);
    const auto info = row->Add().WithClass("test-toolbar__element-info").Unpickable();
    info->Style().SetFlexShrink(1).SetOverflow(Overflow::Hidden).SetMarginLeft(8);
    Text(info, entry.SceneName.value_or(""), "test-toolbar__element-type");
    Text(info, entry.ElementLabel.value_or(""), "test-toolbar__element-label");
    if (entry.Points != 0)
        PointsBadge(row, entry.Points);
}

// A jump from scene 3 to scene 7 reads as badge 3, an arrow, badge 7 and the name of the kind of
// jump. It has no element or points to show.
void TestToolbar2D::AddJumpEntry(const HistoryEntry& entry)
{
    const auto row = _pointsBody->Add().WithClass(
        "test-toolbar__element-row test-toolbar__history-row test-toolbar__history-row--jump");
    CreateNumberBadge(row, entry.FromSceneNumber);
    Text(row, TestIcons::Right, "test-toolbar__history-arrow");
    CreateNumberBadge(row, entry.ToSceneNumber);
    Text(row, JumpName(entry.Kind), "test-toolbar__element-label")
        ->Style()
        .SetMarginTop(0)
        .SetMarginLeft(8)
        .SetFlexGrow(1);
}

} // namespace ViviruZI::Player::TestMode
