#pragma once

#include "Core/Event.h"
#include "Core/Subscription.h"
#include "Data/Services/IAudioFeedbackService.h"
#include "Data/Services/IHapticService.h"
#include "Engine/Scene/Handle.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Player/TestMode/ElementRows.h"
#include "Player/TestMode/TestHistory.h"
#include "Toolkit/Controls/Button.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Controls/ScrollView.h"

#include <cmath>
#include <memory>

namespace ViviruZI::XR {
class XRHapticService;
}

namespace ViviruZI::Player {
class ElementController;
}

namespace ViviruZI::Player::TestMode {

/// The author's tools in a headset: a panel standing inside the sphere beside the view, with the current scene, its
/// elements, the points and history, home, back, a scene list and the scene graph, worked with the controller's
/// cursor. Either trigger drags it around the sphere by its pill.
class TestPanelVR {
public:
    using HistoryKind = TestMode::HistoryKind;
    using HistoryEntry = TestMode::HistoryEntry;
    enum class Tab : std::int32_t { Scene = 0, Elements = 1, Points = 2, Search = 3 };

    static constexpr float DocWidth = 1144;
    static constexpr float DocHeight = 760;
    /// At a distance of one metre. The panel stands further off, and grows with the distance so that it reads the same.
    static constexpr float PixelsPerUnit = 1200;
    static constexpr float GrabRootZInset = 1;
    static constexpr float InitialYawOffsetDegrees = -40;
    static constexpr float PillCssLeft = 472, PillCssTop = 660, PillCssRight = 672, PillCssBottom = 748;
    /// At a distance of one metre, as `PixelsPerUnit`.
    static constexpr float PillToCenterOffset = 0.27f;
    static constexpr float DragSmoothTau = 0.033f;

    Event<> OnGraphPressed;
    Event<const std::vector<PlaybackSlide>&> OnOpenMediaPanel;

    /// The element controller, sound and haptics may be null.
    static std::unique_ptr<TestPanelVR>
    Create(Engine::Node& sphereRoot, float sphereRadius, PlayerController& playerController,
           std::shared_ptr<const PlaybackScenario> scenario, ElementController* elementController,
           std::shared_ptr<IAudioFeedbackService> audio, std::shared_ptr<IHapticService> haptics);
    TestPanelVR(Engine::Node& sphereRoot, float sphereRadius, PlayerController& playerController,
                std::shared_ptr<const PlaybackScenario> scenario, ElementController* elementController,
                std::shared_ptr<IAudioFeedbackService> audio, std::shared_ptr<IHapticService> haptics);
    ~TestPanelVR() { Dispose(); }
    TestPanelVR(const TestPanelVR&) = delete;
    TestPanelVR& operator=(const TestPanelVR&) = delete;

    /// The tests read these; the panel wires itself up.
    Toolkit::Ref<> Root() const { return _root; }
    Engine::Node* GetNode() const { return _document ? _document->GetNode() : nullptr; }
    const TestHistory& History() const { return _history; }
    Tab ActiveTab() const { return _activeTab; }
    /// The tests read it; a drag shows only as the panel's movement.
    bool IsDragging() const { return _isDragging; }

    void MarkNextJumpAsGraph() { _history.MarkNextJump(HistoryKind::Graph); }
    /// Only until the author first drags the panel.
    void PlaceInFrontOfUser();
    void CaptureRelativeYawToHead();
    void ReapplyRelativeYawAfterRotation();
    void FadeIn();
    void SaveTransformSnapshot();
    void RestoreTransformSnapshot();
    void SetVisible(bool visible);
    void SetActiveTab(Tab tab);
    void Dispose();

private:
    void BuildUI();
    Toolkit::Ref<Toolkit::Button> RoundButton(const Toolkit::Ref<>& parent, const char* icon,
                                              std::function<void()> action);
    Toolkit::Ref<Toolkit::Label> SidebarRow(const Toolkit::Ref<>& parent, const std::string& title, Tab tab);
    Toolkit::Ref<Toolkit::Button> GoButton(const Toolkit::Ref<>& parent, std::function<void()> action);
    void OnSceneChanged(const PlaybackScene& scene);
    void ApplyBackEnabled();
    void ApplyTabHighlight();
    void UpdateSidebarValues();
    void RebuildContent();
    void BuildSceneTab(const Toolkit::Ref<>& content);
    void BuildElementsTab(const Toolkit::Ref<>& content);
    void AddElementRow(const Toolkit::Ref<>& card, const ElementRow& row);
    void BuildPointsTab(const Toolkit::Ref<>& content);
    void BuildSearchTab(const Toolkit::Ref<>& content);
    void PlaceOnSphereAtYaw(float yaw);
    float PanelYaw() const;
    void PollDrag();
    void TryStartDrag();
    void ApplyDrag();
    void EndDrag();
    void OnHover(const Toolkit::Ref<>& button);

    Engine::Handle<Engine::Node> _sphereRoot;
    float _sphereRadius;
    /// Metres from the centre to the point held on the pill.
    float _pillToCenter;
    PlayerController& _playerController;
    const std::shared_ptr<const PlaybackScenario> _scenario;
    ElementController* _elementController;
    std::shared_ptr<IAudioFeedbackService> _audio;
    std::shared_ptr<IHapticService> _haptics;
    std::shared_ptr<XR::XRHapticService> _xrHaptics;
    TestHistory _history;
    Subscriptions _subscriptions;

    Tab _activeTab = Tab::Scene;
    Toolkit::Ref<> _lastHoveredButton;
    bool _userHasGrabbed = false;
    float _capturedRelativeYaw = NAN;
    bool _hasFadedIn = false;
    Toolkit::ScheduledItem _fadeAnim;
    Engine::Vec3 _snapshotPos{};
    Engine::Quat _snapshotRot{1, 0, 0, 0};
    bool _hasSnapshot = false;
    Toolkit::ScheduledItem _dragPolling;
    bool _prevTriggerHeld = false;
    bool _isDragging = false;
    Engine::Handle<Engine::Node> _dragControllerT;

    std::optional<OverlayDocument> _document;
    Toolkit::Ref<> _root, _grabPill;
    Toolkit::Ref<Toolkit::Button> _btnHome, _btnBack, _btnSearch, _btnGraph;
    Toolkit::Ref<Toolkit::Button> _rowScene, _rowElements, _rowPoints;
    Toolkit::Ref<Toolkit::Label> _rowSceneValue, _rowPointsValue;
    Toolkit::Ref<Toolkit::ScrollView> _contentScroll;
};

} // namespace ViviruZI::Player::TestMode
