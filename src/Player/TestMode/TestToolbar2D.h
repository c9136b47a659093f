#pragma once

#include "Core/Event.h"
#include "Core/Subscription.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Player/TestMode/ElementRows.h"
#include "Player/TestMode/TestHistory.h"
#include "Toolkit/Controls/Label.h"

namespace ViviruZI::Player::TestMode {

/// The author's tools on a phone or a tablet: a "Test" pill that folds them, home, back, search and the scene graph,
/// and cards with the current scene, its elements and the history of the run. It owns nothing of the run.
class TestToolbar2D {
public:
    using HistoryKind = TestMode::HistoryKind;
    using HistoryEntry = TestMode::HistoryEntry;

    Event<> OnSearchPressed;
    Event<> OnGraphPressed;
    Event<const std::vector<PlaybackSlide>&> OnOpenMediaPanel;

    TestToolbar2D(PlayerController& playerController, std::shared_ptr<const PlaybackScenario> scenario);
    ~TestToolbar2D() { Dispose(); }
    TestToolbar2D(const TestToolbar2D&) = delete;
    TestToolbar2D& operator=(const TestToolbar2D&) = delete;

    /// The search is built in here.
    Toolkit::Ref<> RootElement() const { return _document ? _document->Root() : nullptr; }
    /// The tests read it; the toolbar shows it in its own list.
    const TestHistory& History() const { return _history; }

    /// The number of a scene on a grey badge, as the history and the search show it.
    static Toolkit::Ref<> CreateNumberBadge(const Toolkit::Ref<>& parent, int number);

    void MarkNextJumpAsSearch() { _history.MarkNextJump(HistoryKind::Search); }
    void MarkNextJumpAsGraph() { _history.MarkNextJump(HistoryKind::Graph); }
    void SetVisible(bool visible);
    /// Hides everything but the root at once, or shows it with a fade.
    void SetContentVisible(bool visible);
    void Dispose();

private:
    void Build();
    void OnSceneChanged(const PlaybackScene& scene);
    void OnPointsChanged(int totalPoints);
    void OnElementActivated(const PlaybackElement& element, const PlaybackScene* scene);
    void OnToggleExpanded();
    void ToggleCard(bool& expanded, const Toolkit::Ref<>& card, const Toolkit::Ref<>& body);
    void UpdateBackState();
    void UpdateSectionValues();
    void FixToolbarHeight();
    void RebuildElementsList();
    void RebuildPointsBody();
    void AddElementRow(const Toolkit::Ref<>& box, const ElementRow& row);
    void AddMediaRow(const Toolkit::Ref<>& box, const GroupRows& group);
    void AddFlowEntry(const HistoryEntry& entry);
    void AddJumpEntry(const HistoryEntry& entry);
    Toolkit::Ref<> CreateRoundButton(const Toolkit::Ref<>& parent, const char* icon, std::function<void()> action);
    Toolkit::Ref<> CreateSectionCard(const std::string& title, const char* value, std::function<void()> action);

    PlayerController& _playerController;
    const std::shared_ptr<const PlaybackScenario> _scenario;
    TestHistory _history;
    Subscriptions _subscriptions;
    std::optional<OverlayDocument> _document;

    bool _expanded = true;
    bool _sceneExpanded = false;
    bool _elementsExpanded = false;
    bool _pointsExpanded = false;

    Toolkit::Ref<> _scrollWrapper, _toolbar, _sectionsPanel, _backBtn;
    Toolkit::Ref<Toolkit::Label> _pillIcon, _sceneValue, _sceneBodyTitle, _sceneBodyDesc, _pointsValue,
        _pointsBodyTotal;
    Toolkit::Ref<> _sceneCard, _sceneBody, _elementsCard, _elementsBody, _pointsCard, _pointsBody;
    Toolkit::ScheduledItem _heightFix;
};

} // namespace ViviruZI::Player::TestMode
