/*
 * Shows the test tools as a panel on a sphere around `sphereRoot`: a sidebar with buttons and
 * totals, and a content area rebuilt for the active tab. Player events go first into `_history`,
 * and the sidebar and content are then drawn from it and from the controller. Taps go the other
 * way, through `_history` or straight to the controller, and show up here when the controller's
 * events return. Placement is separate from this: yaw helpers put the panel relative to the head,
 * and a polled trigger lets the user drag it by the pill below.
 */
#include "Player/TestMode/TestPanelVR.h"

#include "Core/Time/Clock.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"
#include "Localization/L.h"
#include "Player/Controllers/ElementController.h"
#include "Player/Controllers/PlayerController.h"
#include "Player/TestMode/SceneGraphData.h"
#include "Player/TestMode/TestIcons.h"
#include "Player/TestMode/ToolParts.h"
#include "Toolkit/Controls/Button.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Cursor/VRCursorManager.h"
#include "XR/Feedback/XRHapticService.h"
#include "XR/Input/ControllerHand.h"

#include <fmt/format.h>

namespace ViviruZI::Player::TestMode {

using namespace Toolkit;
using namespace std::chrono_literals;
using Engine::Quat;
using Engine::Vec3;
using ToolParts::Text;

namespace {

constexpr std::size_t DetailUnits = 60;
constexpr Duration FadeTime = 400ms;

Engine::Camera* Head()
{
    return Engine::Camera::Main();
}

// Reads the camera without a check, so callers test Head() for null first.
float HeadYaw()
{
    return Engine::EulerAngles(Head()->GetNode().Rotation()).y;
}

Ref<> SceneBadge(const Ref<>& parent, int number)
{
    const auto badge = parent->Add().WithClass("test-panel-vr__scene-badge").Unpickable();
    Text(badge, std::to_string(number), "test-panel-vr__scene-badge-label");
    return badge;
}

void PointsBadge(const Ref<>& parent, int points)
{
    const auto badge = parent->Add().WithClass("test-panel-vr__points-badge").Unpickable();
    badge->Style().SetBackgroundColor(SceneGraphData::GetEdgeColor(points));
    Text(badge, std::to_string(points), "test-panel-vr__points-badge-label");
}

// There is no default case, so a compiler can warn when a new kind lacks an icon. `Flow` is not a
// jump and falls to the plain arrow.
const char* JumpIcon(HistoryKind kind)
{
    switch (kind) {
    case HistoryKind::Search: return TestIcons::Search;
    case HistoryKind::Back: return TestIcons::Back;
    case HistoryKind::Home: return TestIcons::Home;
    case HistoryKind::Graph: return TestIcons::Graph;
    case HistoryKind::Flow: break;
    }
    return TestIcons::Right;
}

} // namespace

std::unique_ptr<TestPanelVR>
TestPanelVR::Create(Engine::Node& sphereRoot, float sphereRadius, PlayerController& playerController,
                    std::shared_ptr<const PlaybackScenario> scenario, ElementController* elementController,
                    std::shared_ptr<IAudioFeedbackService> audio, std::shared_ptr<IHapticService> haptics)
{
    return std::make_unique<TestPanelVR>(sphereRoot, sphereRadius, playerController, std::move(scenario),
                                         elementController, std::move(audio), std::move(haptics));
}

// `_history` and `_xrHaptics` are made from the members, since the parameters have been moved
// from; `_scenario` and `_haptics` must therefore be declared before them. `_xrHaptics` is null
// when the service is of another type, and hover then gives no haptic pulse.
TestPanelVR::TestPanelVR(Engine::Node& sphereRoot, float sphereRadius, PlayerController& playerController,
                         std::shared_ptr<const PlaybackScenario> scenario, ElementController* elementController,
                         std::shared_ptr<IAudioFeedbackService> audio, std::shared_ptr<IHapticService> haptics)
    : _sphereRoot(sphereRoot),
      _sphereRadius(sphereRadius),
      _pillToCenter(PillToCenterOffset * std::max(1.0f, sphereRadius - GrabRootZInset)),
      _playerController(playerController),
      _scenario(std::move(scenario)),
      _elementController(elementController),
      _audio(std::move(audio)),
      _haptics(std::move(haptics)),
      _xrHaptics(std::dynamic_pointer_cast<XR::XRHapticService>(_haptics)),
      _history(playerController, _scenario)
{
    // The density falls as the distance grows, so the panel looks equally large on any sphere:
    // going from distance 2 to 4 halves the pixels per unit and doubles the panel's size.
    // `_pillToCenter` scales by the same distance to stay in step.
    const float distance = std::max(1.0f, _sphereRadius - GrabRootZInset);
    auto settings = PanelSettings::World(PixelsPerUnit / distance, Vec2(DocWidth, DocHeight));
    _document.emplace("TestPanelVR", settings, OverlayOrder::TestPanelVR, &sphereRoot);
    const Vec3 centre = sphereRoot.Position();
    const Vec3 at = centre + Engine::Axis::Forward * (_sphereRadius - GrabRootZInset);
    _document->GetNode()->SetPosition(at);
    _document->GetNode()->SetRotation(Engine::LookRotation(at - centre));

    // The controls must exist before the first update and before any subscription, for the
    // handlers write to them directly.
    BuildUI();
    // Only the id is filled in. That is enough, because the history keeps the id and CurrentScene
    // looks the full scene up in the scenario; the number would be read only for a pending jump,
    // and there is none yet.
    _history.OnSceneChanged(PlaybackScene{.Id = _scenario->StartSceneId});
    UpdateSidebarValues();
    RebuildContent();
    _subscriptions +=
        _playerController.OnRequestSceneLoad.Subscribe([this](const auto& scene) { OnSceneChanged(scene); });
    // The sidebar total is in view on every tab, but the content needs a rebuild only while the
    // points tab is open: switching to a tab builds it afresh.
    _subscriptions += _playerController.OnPointsChanged.Subscribe([this](int) {
        UpdateSidebarValues();
        if (_activeTab == Tab::Points)
            RebuildContent();
    });
    _subscriptions += _playerController.OnElementActivated.Subscribe([this](const auto& element, const auto* scene) {
        if (!scene)
            return;
        _history.OnElementActivated(element, *scene);
        if (_activeTab == Tab::Points)
            RebuildContent();
    });
    _dragPolling = _root->Every(8ms, [this] { PollDrag(); });
}

void TestPanelVR::BuildUI()
{
    _root = _document->Root();
    _root->AddClass("test-panel-vr-doc");
    _root->SetPickable(false);
    // Opacity 0 keeps the panel unseen until FadeIn.
    _root->Style().SetSize(DocWidth, DocHeight).SetOpacity(0);
    _document->AddStyleSheet("test-panel-vr");
    // Trickling down, a click reaches the root before its target, so one listener serves all
    // buttons and a StopPropagation further down does not silence it.
    if (_audio)
        _root->On<ClickEvent>([audio = _audio] { audio->PlayClick(); }, Phase::TrickleDown);
    // Only a leave of the root itself counts, not one from a child. Forgetting the button lets it
    // give feedback again when the pointer returns to the panel.
    _root->On<PointerLeaveEvent>([this](const PointerLeaveEvent& event) {
        if (event.Target == _root)
            _lastHoveredButton = nullptr;
    });
    XR::VRCursor::Attach(_root);

    const auto panel = _root->Add().WithName("test-panel-vr").WithClass("test-panel-vr");
    const auto sidebar = panel->Add().WithClass("test-panel-vr__sidebar");
    const auto top = sidebar->Add().WithClass("test-panel-vr__top-row");
    const auto brand = top->Add().WithClass("test-panel-vr__brand-pill").Unpickable();
    Text(brand, "Test", "test-panel-vr__brand-pill-label");
    const auto buttons = top->Add().WithClass("test-panel-vr__round-btns");
    _btnHome = RoundButton(buttons, TestIcons::Home, [this] { _history.GoHome(); });
    _btnHome->SetName("test-home");
    _btnBack = RoundButton(buttons, TestIcons::Back, [this] { _history.GoBack(); });
    _btnBack->SetName("test-back");
    _btnSearch = RoundButton(buttons, TestIcons::Search, [this] { SetActiveTab(Tab::Search); });
    _btnSearch->SetName("test-search");
    _btnGraph = RoundButton(buttons, TestIcons::Graph, [this] { OnGraphPressed.Raise(); });
    _btnGraph->SetName("test-graph");

    const auto rows = sidebar->Add().WithClass("test-panel-vr__rows");
    _rowSceneValue = SidebarRow(rows, L::Testing_Label_SceneTab(), Tab::Scene);
    // The value label is dropped here, so this row's value stays empty.
    SidebarRow(rows, L::Testing_Label_ElementsTab(), Tab::Elements);
    _rowPointsValue = SidebarRow(rows, L::Testing_Label_TotalPoints(), Tab::Points);
    _rowScene->SetName("test-scene-row");
    _rowElements->SetName("test-elements-row");
    _rowPoints->SetName("test-points-row");

    panel->Add().WithClass("test-panel-vr__divider").Unpickable();
    const auto content = panel->Add().WithClass("test-panel-vr__content");
    _contentScroll = content->Add<ScrollView>(ScrollAxis::Vertical).WithClass("test-panel-vr__content-scroll");
    _contentScroll->SetScrollbarVisible(false);
    _contentScroll->Content()->Style().SetFlexGrow(0);

    _grabPill = _root->Add().WithName("test-panel-vr-grab-pill").WithClass("test-panel-vr-grab-pill");
    Text(_grabPill, TestIcons::Move, "test-panel-vr-grab-pill__icon");
    // The pill is moved by PollDrag and not by clicks, so its click is kept from the elements
    // above it.
    _grabPill->On<ClickEvent>([](ClickEvent& event) { event.StopPropagation(); });
    ApplyBackEnabled();
    ApplyTabHighlight();
}

Ref<Button> TestPanelVR::RoundButton(const Ref<>& parent, const char* icon, std::function<void()> action)
{
    const auto button = parent->Add<Button>("", std::move(action)).WithClass("test-panel-vr__round-btn");
    Text(button, icon, "test-panel-vr__round-btn-icon");
    button->On<PointerEnterEvent>([this, button] { OnHover(button); });
    return button;
}

// Returns the value label for later updates and stores the row itself in the member for its tab.
// Any tab other than `Scene` and `Elements` counts as `Points`.
Ref<Label> TestPanelVR::SidebarRow(const Ref<>& parent, const std::string& title, Tab tab)
{
    const auto row = parent->Add<Button>("", [this, tab] { SetActiveTab(tab); }).WithClass("test-panel-vr__row");
    row->Style().SetBorderWidth(0);
    Text(row, title, "test-panel-vr__row-label");
    const auto value = Text(row, "", "test-panel-vr__row-value");
    row->On<PointerEnterEvent>([this, row] { OnHover(row); });
    (tab == Tab::Scene ? _rowScene : tab == Tab::Elements ? _rowElements : _rowPoints) = row;
    return value;
}

Ref<Button> TestPanelVR::GoButton(const Ref<>& parent, std::function<void()> action)
{
    const auto button = parent->Add<Button>("", std::move(action)).WithClass("test-panel-vr__go-btn");
    Text(button, TestIcons::Right, "test-panel-vr__go-icon");
    button->On<PointerEnterEvent>([this, button] { OnHover(button); });
    return button;
}

void TestPanelVR::OnHover(const Ref<>& button)
{
    // Feedback comes once per button: going from a button to a gap and back to the same button is
    // silent, while going by way of another button is not.
    if (button == _lastHoveredButton)
        return;
    _lastHoveredButton = button;
    if (_xrHaptics)
        _xrHaptics->PlayHover();
    if (_audio)
        _audio->PlayHover();
}

void TestPanelVR::OnSceneChanged(const PlaybackScene& scene)
{
    // The history has to take the change first, because the back button, the sidebar and the tabs
    // all read it.
    _history.OnSceneChanged(scene);
    ApplyBackEnabled();
    UpdateSidebarValues();
    // The search list does not depend on the current scene, so it is left alone and keeps its
    // scroll position.
    if (_activeTab != Tab::Search)
        RebuildContent();
}

void TestPanelVR::ApplyBackEnabled()
{
    // The class only changes the look; being unpickable is what stops the taps.
    const bool disabled = !_history.CanGoBack();
    _btnBack->SetClass("test-panel-vr__round-btn--disabled", disabled);
    _btnBack->SetPickable(!disabled);
}

void TestPanelVR::ApplyTabHighlight()
{
    _rowScene->SetClass("test-panel-vr__row--active", _activeTab == Tab::Scene);
    _rowElements->SetClass("test-panel-vr__row--active", _activeTab == Tab::Elements);
    _rowPoints->SetClass("test-panel-vr__row--active", _activeTab == Tab::Points);
    _btnSearch->SetClass("test-panel-vr__round-btn--active", _activeTab == Tab::Search);
}

void TestPanelVR::SetActiveTab(Tab tab)
{
    if (tab == _activeTab)
        return;
    _activeTab = tab;
    ApplyTabHighlight();
    RebuildContent();
}

void TestPanelVR::UpdateSidebarValues()
{
    // Without a known scene the last number stays. The total comes from the controller and is not
    // summed from the history.
    if (const auto* scene = _history.CurrentScene())
        _rowSceneValue->SetText(std::to_string(scene->Number));
    _rowPointsValue->SetText(std::to_string(_playerController.TotalPoints()));
}

void TestPanelVR::RebuildContent()
{
    // A row's own click may rebuild the list that holds it; the old rows last until the end of the frame.
    _contentScroll->Clear();
    // Every rebuild starts at the top, also one caused by new points or a scene change.
    _contentScroll->SetOffset(0);
    const auto content = _contentScroll->Content();
    switch (_activeTab) {
    case Tab::Scene: return BuildSceneTab(content);
    case Tab::Elements: return BuildElementsTab(content);
    case Tab::Points: return BuildPointsTab(content);
    case Tab::Search: return BuildSearchTab(content);
    }
}

void TestPanelVR::BuildSceneTab(const Ref<>& content)
{
    const auto* scene = _history.CurrentScene();
    if (!scene)
        return;
    Text(content, SceneGraphData::SceneTitle(*scene), "test-panel-vr__scene-title");
    if (!scene->Description.empty())
        Text(content, scene->Description, "test-panel-vr__scene-desc");
}

void TestPanelVR::BuildElementsTab(const Ref<>& content)
{
    const auto* scene = _history.CurrentScene();
    if (!scene)
        return;
    for (const auto& group : DescribeGroups(*scene)) {
        const auto card = content->Add().WithClass("test-panel-vr__group-card");
        if (!group.Header.empty())
            Text(card, group.Header, "test-panel-vr__group-header");
        if (group.IsMediaPanel) {
            const auto row = card->Add().WithClass("test-panel-vr__elem-row");
            const auto info = row->Add().WithClass("test-panel-vr__elem-info").Unpickable();
            Text(info, "Media Button", "test-panel-vr__elem-type");
            if (!group.MediaLabel.empty())
                Text(info, group.MediaLabel, "test-panel-vr__elem-label");
            // The slides are copied into the handler, which outlives this loop. A panel without
            // slides gets no button.
            if (group.Slides && !group.Slides->empty())
                GoButton(row, [this, slides = *group.Slides] { OnOpenMediaPanel.Raise(slides); });
        }
        for (const auto& row : group.Rows)
            AddElementRow(card, row);
        // The mark goes only to a row that opens the card; under a header the first child is the
        // header, and no row is marked. The count guards a card that stayed empty.
        if (card->ChildCount() > 0 && card->ChildAt(0)->HasClass("test-panel-vr__elem-row"))
            card->ChildAt(0)->AddClass("test-panel-vr__elem-row--first");
    }
}

void TestPanelVR::AddElementRow(const Ref<>& card, const ElementRow& row)
{
    const auto& element = *row.Element;
    const auto line = card->Add().WithClass("test-panel-vr__elem-row");
    const auto info = line->Add().WithClass("test-panel-vr__elem-info").Unpickable();
    Text(info, row.Name, "test-panel-vr__elem-type");
    // A timer shows its time left in place of the row's detail. Without an element controller
    // there is nothing to poll, and the full duration stays.
    if (element.Type == PlayerElementType::Timer && element.Timer) {
        const auto total = static_cast<float>(element.Timer->DurationSeconds);
        const auto countdown = Text(info, fmt::format("{:.1f}s", total), "test-panel-vr__elem-label");
        if (_elementController)
            countdown->Every(100ms, [this, countdown, total, id = element.Id] {
                // The state is looked up by id on each tick and may be missing, which shows the
                // full duration. With 5 seconds in total, a local time of 1.5 gives "3.5s" and one
                // of 6 gives "0.0s".
                const auto* state = _elementController->FindElementState(id);
                const float left = state ? std::max(0.0f, total - state->LocalTime) : total;
                countdown->SetText(fmt::format("{:.1f}s", left));
            });
    } else if (!row.Detail.empty()) {
        Text(info, Shorten(row.Detail, DetailUnits), "test-panel-vr__elem-label");
    }
    // Negative points get a badge too; only zero is left out.
    if (_scenario->ScoringSystem && element.Points != 0)
        PointsBadge(line, element.Points);
    // The element is copied into the handler, so a later tap does not depend on the row
    // description it came from.
    if (HasGoButton(element))
        GoButton(line, [this, element] { _playerController.HandleElementActivated(element); });
}

void TestPanelVR::BuildPointsTab(const Ref<>& content)
{
    Text(content, L::Testing_Title_PointsPanel(), "test-panel-vr__points-header");
    const auto pointsLine = [&](const std::string& label, const std::string& value) {
        const auto line = content->Add().WithClass("test-panel-vr__points-line").Unpickable();
        Text(line, label, "test-panel-vr__points-line-label");
        Text(line, value, "test-panel-vr__points-line-value");
    };
    if (_scenario->ScoringSystem)
        pointsLine(L::Testing_Label_ScoringSystem(), ScoringSystemText(*_scenario));
    pointsLine(L::Testing_Label_TotalPoints(), std::to_string(_playerController.TotalPoints()));
    content->Add().WithClass("test-panel-vr__history-divider").Unpickable();
    // The entries are already newest first, so they are added in order. An activation shows its
    // scene, element and points; a jump shows the two scene numbers and an icon for its kind.
    for (const auto& entry : _history.Entries()) {
        if (entry.Kind == HistoryKind::Flow) {
            const auto row = content->Add().WithClass("test-panel-vr__flow-row").Unpickable();
            SceneBadge(row, entry.FromSceneNumber);
            const auto info = row->Add().WithClass("test-panel-vr__flow-info").Unpickable();
            Text(info, entry.SceneName.value_or(""), "test-panel-vr__flow-name");
            Text(info, entry.ElementLabel.value_or(""), "test-panel-vr__flow-elem");
            if (entry.Points != 0)
                PointsBadge(row, entry.Points);
            continue;
        }
        const auto row = content->Add().WithClass("test-panel-vr__jump-row").Unpickable();
        SceneBadge(row, entry.FromSceneNumber);
        Text(row, TestIcons::Right, "test-panel-vr__jump-arrow");
        SceneBadge(row, entry.ToSceneNumber);
        row->Add().WithClass("test-panel-vr__jump-spacer").Unpickable();
        const auto icon = row->Add().WithClass("test-panel-vr__jump-icon-btn").Unpickable();
        Text(icon, JumpIcon(entry.Kind), "test-panel-vr__jump-icon");
    }
}

void TestPanelVR::BuildSearchTab(const Ref<>& content)
{
    for (const auto* scene : ScenesByNumber(*_scenario)) {
        const auto row = content
                             ->Add<Button>("",
                                           [this, id = scene->Id] {
                                               // The order matters. The mark must be set before
                                               // GoToScene, whose scene change uses it up. The tab
                                               // is switched last: during the change the search tab
                                               // is still active and skips its rebuild, so the
                                               // scene tab is built once, with the new scene.
                                               _history.MarkNextJump(HistoryKind::Search);
                                               _playerController.GoToScene(id);
                                               SetActiveTab(Tab::Scene);
                                           })
                             .WithClass("test-panel-vr__search-row");
        row->Style().SetBorderWidth(0);
        SceneBadge(row, scene->Number);
        Text(row, SceneGraphData::SceneTitle(*scene), "test-panel-vr__search-name");
        row->On<PointerEnterEvent>([this, row] { OnHover(row); });
    }
}

// Turns the forward axis by `yaw` degrees about the up axis and puts the panel there, facing along
// that direction. The direction is level, so the panel ends at the height of the sphere's centre,
// whatever height a drag gave it.
void TestPanelVR::PlaceOnSphereAtYaw(float yaw)
{
    auto* node = GetNode();
    if (!node || !_sphereRoot)
        return;
    const Vec3 centre = _sphereRoot->Position();
    const Vec3 direction = Engine::AngleAxis(yaw, Engine::Axis::Up) * Engine::Axis::Forward;
    node->SetPosition(centre + direction * (_sphereRadius - GrabRootZInset));
    node->SetRotation(Engine::LookRotation(direction));
}

// The inverse of PlaceOnSphereAtYaw, from -180 to 180: an offset along z gives 0 and one along x
// gives 90. Height has no effect. The node and the sphere root must exist.
float TestPanelVR::PanelYaw() const
{
    const Vec3 offset = GetNode()->Position() - _sphereRoot->Position();
    return glm::degrees(std::atan2(offset.x, offset.z));
}

void TestPanelVR::PlaceInFrontOfUser()
{
    // Once the user has grabbed the panel, its place is theirs and this no longer moves it.
    if (_userHasGrabbed || !GetNode() || !Head())
        return;
    PlaceOnSphereAtYaw(HeadYaw() + InitialYawOffsetDegrees);
}

// Keeps the panel's angle from the head so that ReapplyRelativeYawAfterRotation can restore it
// after a turn. NAN means that nothing is captured.
void TestPanelVR::CaptureRelativeYawToHead()
{
    if (!GetNode() || !Head() || !_sphereRoot) {
        _capturedRelativeYaw = NAN;
        return;
    }
    // Brings the difference into the range above -180 up to 180, whichever range the head's yaw
    // has. Panel 150 and head 300 differ by -150, which becomes 210 and then -150 again; panel 10
    // and head 350 differ by -340, which becomes 20.
    float relative = std::fmod(PanelYaw() - HeadYaw(), 360.0f);
    if (relative < 0)
        relative += 360;
    _capturedRelativeYaw = relative > 180 ? relative - 360 : relative;
}

void TestPanelVR::ReapplyRelativeYawAfterRotation()
{
    if (std::isnan(_capturedRelativeYaw) || !GetNode() || !Head())
        return;
    PlaceOnSphereAtYaw(HeadYaw() + _capturedRelativeYaw);
    // One capture serves one turn; a second call without a new capture does nothing.
    _capturedRelativeYaw = NAN;
}

void TestPanelVR::FadeIn()
{
    // Runs once in the panel's life, so later calls do not make it flash.
    if (_hasFadedIn || !_root)
        return;
    _hasFadedIn = true;
    _root->Style().SetOpacity(0);
    _fadeAnim.Cancel();
    _fadeAnim = _root->Every(16ms, [this, start = Clock::Now()] {
        const float t = std::clamp(std::chrono::duration<float>(Clock::Now() - start) / FadeTime, 0.0f, 1.0f);
        // Fast at first, then slowing: after 200 of the 400 ms, t is 0.5 and the opacity 0.75. The
        // clamp makes a late last tick end at exactly 1.
        _root->Style().SetOpacity(1 - (1 - t) * (1 - t));
        if (t < 1)
            return true;
        // With the inline value gone, the style sheet decides the opacity again. Returning false
        // ends the repetition.
        _root->Style().Clear(Property::Opacity);
        return false;
    });
}

void TestPanelVR::SaveTransformSnapshot()
{
    if (const auto* node = GetNode()) {
        _snapshotPos = node->Position();
        _snapshotRot = node->Rotation();
        _hasSnapshot = true;
    }
}

void TestPanelVR::RestoreTransformSnapshot()
{
    // The snapshot is kept, so it can be restored more than once; before the first save this does
    // nothing.
    if (auto* node = GetNode(); node && _hasSnapshot) {
        node->SetPosition(_snapshotPos);
        node->SetRotation(_snapshotRot);
    }
}

void TestPanelVR::SetVisible(bool visible)
{
    if (_root)
        _root->SetDisplayed(visible);
}

void TestPanelVR::PollDrag()
{
    if (!GetNode())
        return;
    // Both triggers count as one. Pressing the second while the first is held is no new press, and
    // a drag ends only when both are released.
    const bool held = XR::ControllerOf(XR::ControllerHand::Left).Trigger.IsHeld ||
                      XR::ControllerOf(XR::ControllerHand::Right).Trigger.IsHeld;
    // Only the moment of pressing can start a drag, so a trigger already held when the cursor
    // reaches the pill does not pick it up.
    if (held && !_prevTriggerHeld)
        TryStartDrag();
    else if (!held && _prevTriggerHeld && _isDragging)
        EndDrag();
    if (_isDragging && _dragControllerT)
        ApplyDrag();
    _prevTriggerHeld = held;
}

void TestPanelVR::TryStartDrag()
{
    // The pill is hit by comparing the cursor with its fixed rectangle in the document, edges
    // included. Cursor and controller are both checked before any state changes, so a failed
    // attempt leaves nothing half started.
    const auto cursor = XR::VRCursorManager::TryGetCursorPos(_root);
    if (!cursor || cursor->x < PillCssLeft || cursor->x > PillCssRight || cursor->y < PillCssTop ||
        cursor->y > PillCssBottom)
        return;
    auto* controller = XR::VRCursorManager::TryGetActiveInteractorTransform(_root);
    if (!controller)
        return;
    _dragControllerT = *controller;
    _isDragging = true;
    _userHasGrabbed = true;
    // Holds the cursor at the grabbed point until EndDrag or Dispose unlocks it.
    XR::VRCursorManager::LockCursor(_root, *cursor);
}

void TestPanelVR::ApplyDrag()
{
    auto* node = GetNode();
    const Vec3 c = _sphereRoot->Position();
    const float radius = _sphereRadius - GrabRootZInset;
    const Vec3 o = _dragControllerT->Position();
    const Vec3 d = _dragControllerT->Forward();
    // Finds where the controller's ray leaves the sphere; the direction must have length 1. With
    // radius 4 and the controller 1 ahead of the centre, pointing forward, h is 1, the
    // discriminant 16 - 1 + 1 = 16 and the way to the hit 4 - 1 = 3. From inside the sphere there
    // is always a hit; a ray that misses from outside leaves the panel where it is.
    const Vec3 l = o - c;
    const float h = glm::dot(l, d);
    const float discriminant = radius * radius - glm::dot(l, l) + h * h;
    if (discriminant < 0)
        return;
    const Vec3 hit = o + d * (std::sqrt(discriminant) - h);
    // The hit is where the pill belongs, and the panel's centre lies `_pillToCenter` above it
    // along the panel's own up. That up depends in turn on where the centre is, so the world's up
    // gives a first guess and two passes refine it.
    Vec3 target = hit + Engine::Axis::Up * _pillToCenter;
    for (int pass = 0; pass < 2; ++pass) {
        const Vec3 up = Engine::LookRotation(target - c) * Engine::Axis::Up;
        target = hit + up * _pillToCenter;
    }
    const Quat goal = Engine::LookRotation(target - c);
    const float dt = std::max(Engine::Time::UnscaledDeltaTime(), 0.0001f);
    // Moves a share of the remaining way: about 63% when dt equals DragSmoothTau, less for a
    // shorter step. The lower bound on dt keeps the share above zero.
    const float k = std::clamp(1 - std::exp(-dt / DragSmoothTau), 0.0f, 1.0f);
    node->SetRotation(Engine::Slerp(node->Rotation(), goal, k));
    node->SetPosition(node->Position() + (target - node->Position()) * k);
}

void TestPanelVR::EndDrag()
{
    // `_userHasGrabbed` stays set, so PlaceInFrontOfUser respects the new place.
    _dragControllerT = nullptr;
    _isDragging = false;
    XR::VRCursorManager::UnlockCursor(_root);
}

void TestPanelVR::Dispose()
{
    // Events and timers stop first, since their handlers use the root and the document. The cursor
    // is unlocked while the root still exists, and only then does the document go. The cleared
    // references make later calls such as FadeIn and SetVisible return without effect.
    _subscriptions.Clear();
    _dragPolling.Cancel();
    _fadeAnim.Cancel();
    if (_root && _isDragging)
        XR::VRCursorManager::UnlockCursor(_root);
    _isDragging = false;
    if (_document)
        _document->Dispose();
    _document.reset();
    _root = _grabPill = nullptr;
    _dragControllerT = nullptr;
}

} // namespace ViviruZI::Player::TestMode
