#pragma once

#include "Core/Subscription.h"
#include "Data/Playback/PlaybackScenario.h"
#include "Data/Services/IAudioFeedbackService.h"
#include "Data/Services/IHapticService.h"
#include "Toolkit/Panels/PanelSettings.h"

#include <functional>
#include <memory>

namespace ViviruZI::Engine {
class Node;
}

namespace ViviruZI::Player {
class ElementController;
class PlayerController;
} // namespace ViviruZI::Player

namespace ViviruZI::Player::TestMode {

class SceneGraphOverlay;
class SceneSearchOverlay;
class TestPanelVR;
class TestToolbar2D;

/// The test tools of a run of a scenario flagged for testing: the flat toolbar or the headset's panel, and the scene
/// search and scene graph that they open. While search or graph is open the run is paused.
class TestTools {
public:
    /// What the tools ask of the run's host.
    struct Host {
        PlayerController& Player;
        ElementController& Timeline;
        Engine::Node& SphereRoot;
        float SphereRadius = 0;
        /// The settings of the scene's world panels.
        Toolkit::PanelSettings WorldPanels;
        std::shared_ptr<IAudioFeedbackService> Audio;
        std::shared_ptr<IHapticService> Haptics;
        /// Pauses the timeline, the media and the autoplay sound, and in a headset dims the world.
        std::function<void(bool)> SetPaused;
        /// Switches the flat camera's dragging.
        std::function<void(bool)> SetLookEnabled;
        std::function<void(const std::vector<PlaybackSlide>&)> OpenMediaPanel;
        /// The host's own media-panel events, which the screen's controls follow.
        std::function<void(bool)> AnnounceOverlay;
    };

    /// Makes nothing in a headset without controllers, which could not work the panel.
    TestTools(Host host, std::shared_ptr<const PlaybackScenario> scenario, bool isVR);
    ~TestTools();

    /// The tests reach the parts through these; the tools wire them up themselves.
    TestToolbar2D* Toolbar() const { return _toolbar.get(); }
    TestPanelVR* Panel() const { return _panel.get(); }
    SceneSearchOverlay* Search() const { return _search.get(); }
    SceneGraphOverlay* Graph() const { return _graph.get(); }
    bool HoldsRun() const { return _search || _graph; }

    /// Before a sphere scene turns the viewer to its north.
    void BeforeTurn();
    /// Once a scene's backdrop is ready, before its elements are laid out.
    void OnSceneReady(bool isSphere);
    void OnMediaPanel(bool open);
    void OnRunEnded();
    void OnRunStarted();

    void OpenSceneSearch();
    void CloseSceneSearch();
    void OpenSceneGraph();
    void CloseSceneGraph();

private:
    void SetToolsVisible(bool visible);

    Host _host;
    const std::shared_ptr<const PlaybackScenario> _scenario;
    bool _isVR;
    std::unique_ptr<TestToolbar2D> _toolbar;
    std::unique_ptr<TestPanelVR> _panel;
    std::unique_ptr<SceneSearchOverlay> _search;
    std::unique_ptr<SceneGraphOverlay> _graph;
    /// Kept through its fade-out, and ended with the tools at the latest.
    std::unique_ptr<SceneGraphOverlay> _closingGraph;
    Subscriptions _subscriptions;
    Subscriptions _overlaySubscriptions;
};

} // namespace ViviruZI::Player::TestMode
