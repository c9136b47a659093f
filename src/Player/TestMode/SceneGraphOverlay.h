#pragma once

#include "Core/Event.h"
#include "Engine/Scene/Handle.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Player/TestMode/SceneGraphLayout.h"

#include <memory>
#include <optional>

namespace ViviruZI::Engine {
class Node;
}

namespace ViviruZI::Player {
class PlayerController;
}

namespace ViviruZI::Player::TestMode {

/// The whole scenario as a map: a card for each scene, curves for the ways between them, pills for the endings. The
/// author pans, zooms and taps a card to go to its scene. On a headset it is a panel inside the sphere, worked with
/// the controller's cursor. Its owner keeps it through its fade-out, and ends it at once when it goes first.
class SceneGraphOverlay {
public:
    static constexpr float VRInitialZoom = 0.49f;
    static constexpr float MinZoom = 0.15f;
    static constexpr float MaxZoom = 3;
    /// How far a press may travel and still count as a tap.
    static constexpr float TapSlop = 8;

    /// A tap on a card is about to make the player go to its scene.
    Event<> OnJumpedToScene;
    /// After such a jump, and on the close button. The owner closes the overlay in answer.
    Event<> OnClosed;

    /// In VR `vrSphereRoot` and `vrPanelSettings` are given; the sphere radius is in metres.
    SceneGraphOverlay(PlayerController& playerController, std::shared_ptr<const PlaybackScenario> scenario,
                      std::optional<std::string> currentSceneId, Engine::Node* vrSphereRoot = nullptr,
                      float vrSphereRadius = 0, std::optional<Toolkit::PanelSettings> vrPanelSettings = {});
    ~SceneGraphOverlay() { Dispose(); }
    SceneGraphOverlay(const SceneGraphOverlay&) = delete;
    SceneGraphOverlay& operator=(const SceneGraphOverlay&) = delete;

    float NodeWidth() const { return _placement.NodeWidth; }
    /// Zoom and pan are shown only as the canvas's transform, the graph and its placement only as cards: the tests
    /// read them here.
    float Zoom() const { return _zoom; }
    Toolkit::Vec2 Pan() const { return _pan; }
    const SceneGraphData::Graph& Graph() const { return _nodes; }
    const SceneGraphLayout::Placement& Placement() const { return _placement; }
    /// The graph panel, whose top-left corner is the origin of pan and taps.
    Toolkit::Ref<> Panel() const { return _root; }

    /// The scene the centring button goes to; the run leaves it at the one that was current at opening.
    void UpdateCurrentScene(std::string sceneId) { _currentSceneId = std::move(sceneId); }
    /// Between detailed and compact cards. No control offers it: the overlay shows the detailed view.
    void ToggleDetailedView();
    void FadeOutAndDispose();
    /// Safe to repeat.
    void Dispose();

    /// The canvas at a new zoom, keeping the panel's middle where it is.
    void AnimateZoom(float target);
    void AnimatePan(Toolkit::Vec2 target);
    void CenterOnScene(const std::optional<std::string>& sceneId, float viewWidth, float viewHeight, bool animate);
    /// At a point of the graph panel.
    bool TryTapNode(Toolkit::Vec2 point);
    /// As a tap on its card, or Enter on it, does.
    void JumpToScene(std::string sceneId);

private:
    void BuildDocument(Engine::Node* vrSphereRoot, float vrSphereRadius,
                       std::optional<Toolkit::PanelSettings> settings);
    void BuildGraph();
    void BuildUI();
    void AddEdgeTiles();
    void CreateNodeCard(const SceneGraphData::Node& node);
    void BuildCompactCard(const Toolkit::Ref<>& card, const SceneGraphData::Node& node);
    void BuildDetailedCard(const Toolkit::Ref<>& card, const SceneGraphData::Node& node);
    void AddExitDots(const Toolkit::Ref<>& card, const SceneGraphData::Node& node);
    void CreateEndingPill(float x, float y);
    void CreateNavButton(const Toolkit::Ref<>& row, const char* glyph, float marginLeft, std::function<void()> action);
    void ListenToPointer();
    void ApplyTransform();
    void CenterOnStart();
    void OnPointerDown(const Toolkit::PointerDownEvent& event);
    void OnPointerMove(const Toolkit::PointerMoveEvent& event);
    void OnPointerUp(const Toolkit::UiPointerEvent& event);
    void VRPanTick();
    void FollowDrag(Toolkit::Vec2 travel);
    void OnWheel(Toolkit::PointerWheelEvent& event);
    std::optional<Toolkit::Vec2> CursorOnDocument() const;

    PlayerController& _playerController;
    const std::shared_ptr<const PlaybackScenario> _scenario;
    std::optional<OverlayDocument> _document;
    Engine::Handle<Engine::Node> _vrPivot;
    SceneGraphData::Graph _nodes;
    SceneGraphLayout::Placement _placement;
    std::string _startSceneId;
    std::optional<std::string> _currentSceneId;
    bool _isVR = false;
    bool _detailedView = true;

    Toolkit::Ref<> _root, _canvas, _edgeLayer, _inputCatcher;
    /// What the tiles of the edge layer draw; they hold spans of it.
    std::vector<SceneGraphLayout::Curve> _curves;
    float _zoom = 1;
    Toolkit::Vec2 _pan{0, 0};
    int _pointerId = Toolkit::NoPointer;
    bool _dragging = false;
    Toolkit::Vec2 _dragStart{0, 0};
    Toolkit::Vec2 _panStart{0, 0};
    Toolkit::ScheduledItem _vrPanPolling;
    Toolkit::ScheduledItem _panning;
    Toolkit::Vec2 _vrDragStartLocal{0, 0};
    bool _closing = false;
};

} // namespace ViviruZI::Player::TestMode
