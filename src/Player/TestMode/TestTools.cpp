/*
 * Chooses the author's tools for a test run and ties them to the host: the toolbar outside VR, the
 * panel in VR with controllers, and neither in gaze mode. Their events open the scene search and
 * the scene graph, or pass media slides to the host. Opening an overlay hides the tools, pauses
 * the player, turns looking around off and announces the overlay; closing it reverses each of
 * these. Subscriptions to the tools are kept apart from those to an overlay, which are cleared
 * when it closes.
 */
#include "Player/TestMode/TestTools.h"

#include "Core/Log.h"
#include "Player/Controllers/ElementController.h"
#include "Player/Controllers/PlayerController.h"
#include "Player/LogCategories.h"
#include "Player/TestMode/SceneGraphOverlay.h"
#include "Player/TestMode/SceneSearchOverlay.h"
#include "Player/TestMode/TestPanelVR.h"
#include "Player/TestMode/TestToolbar2D.h"
#include "XR/Input/InputModeService.h"

namespace ViviruZI::Player::TestMode {

// Sets at most one of `_toolbar` and `_panel`. The other methods test these pointers rather than
// `_isVR`, so gaze mode, where both stay null, needs no case of its own.
TestTools::TestTools(Host host, std::shared_ptr<const PlaybackScenario> scenario, bool isVR)
    : _host(std::move(host)), _scenario(std::move(scenario)), _isVR(isVR)
{
    if (!_isVR) {
        _toolbar = std::make_unique<TestToolbar2D>(_host.Player, _scenario);
        _subscriptions += _toolbar->OnGraphPressed.Subscribe([this] { OpenSceneGraph(); });
        _subscriptions += _toolbar->OnSearchPressed.Subscribe([this] { OpenSceneSearch(); });
        _subscriptions +=
            _toolbar->OnOpenMediaPanel.Subscribe([this](const auto& slides) { _host.OpenMediaPanel(slides); });
        return;
    }
    if (!XR::InputModeService::EffectiveUseController()) {
        Log::Info(Logs::PlayerScene, "Testing scenario in gaze mode — VR test panel not created (unusable without "
                                     "controllers).");
        return;
    }
    _panel = TestPanelVR::Create(_host.SphereRoot, _host.SphereRadius, _host.Player, _scenario, &_host.Timeline,
                                 _host.Audio, _host.Haptics);
    _subscriptions += _panel->OnGraphPressed.Subscribe([this] { OpenSceneGraph(); });
    _subscriptions += _panel->OnOpenMediaPanel.Subscribe([this](const auto& slides) { _host.OpenMediaPanel(slides); });
}

// Defined here, where the includes make the tool and overlay types complete, as `unique_ptr` needs
// to delete them.
TestTools::~TestTools() = default;

// Must be called before the view is turned: it records where the panel stands relative to the
// head, which `OnSceneReady` then applies again.
void TestTools::BeforeTurn()
{
    if (_panel)
        _panel->CaptureRelativeYawToHead();
}

void TestTools::OnSceneReady(bool isSphere)
{
    if (!_panel)
        return;
    // The recorded yaw is applied for sphere scenes only, and before the placement in front of the
    // user.
    if (isSphere)
        _panel->ReapplyRelativeYawAfterRotation();
    _panel->PlaceInFrontOfUser();
    _panel->FadeIn();
}

void TestTools::OnMediaPanel(bool open)
{
    SetToolsVisible(!open);
}

void TestTools::OnRunEnded()
{
    SetToolsVisible(false);
}

void TestTools::OnRunStarted()
{
    SetToolsVisible(true);
}

void TestTools::SetToolsVisible(bool visible)
{
    if (_toolbar)
        _toolbar->SetVisible(visible);
    if (_panel)
        _panel->SetVisible(visible);
}

void TestTools::OpenSceneSearch()
{
    // The search is built inside the toolbar's root, so it needs a toolbar; a second request while
    // it is open is ignored.
    if (_search || !_toolbar)
        return;
    // Hides the content and not the root, which would take the search with it.
    _toolbar->SetContentVisible(false);
    _search = std::make_unique<SceneSearchOverlay>(_host.Player, _scenario, _toolbar->RootElement());
    _overlaySubscriptions += _search->OnJumpedToScene.Subscribe([this] { _toolbar->MarkNextJumpAsSearch(); });
    _overlaySubscriptions += _search->OnClosed.Subscribe([this] { CloseSceneSearch(); });
    _host.SetPaused(true);
    _host.AnnounceOverlay(true);
    _host.SetLookEnabled(false);
}

void TestTools::CloseSceneSearch()
{
    if (!_search)
        return;
    // The handlers go before the overlay that raises their events.
    _overlaySubscriptions.Clear();
    // This runs inside the search's own scheduled step, which holds on to itself and finds out that it is gone.
    _search.reset();
    _toolbar->SetContentVisible(true);
    _host.SetPaused(false);
    _host.AnnounceOverlay(false);
    _host.SetLookEnabled(true);
}

void TestTools::OpenSceneGraph()
{
    if (_graph)
        return;
    const auto* current = _host.Player.CurrentScene();
    // Empty when no scene is current, so the graph can open without one.
    const auto currentId = current ? std::optional(current->Id) : std::nullopt;
    // With a panel the graph is given the sphere and the world panels to stand in; otherwise it is
    // built without them.
    if (_panel)
        _graph = std::make_unique<SceneGraphOverlay>(_host.Player, _scenario, currentId, &_host.SphereRoot,
                                                     _host.SphereRadius, _host.WorldPanels);
    else
        _graph = std::make_unique<SceneGraphOverlay>(_host.Player, _scenario, currentId);
    // Marks the coming jump as made from the graph, in the history of whichever tool exists.
    _overlaySubscriptions += _graph->OnJumpedToScene.Subscribe([this] {
        if (_toolbar)
            _toolbar->MarkNextJumpAsGraph();
        if (_panel)
            _panel->MarkNextJumpAsGraph();
    });
    _overlaySubscriptions += _graph->OnClosed.Subscribe([this] { CloseSceneGraph(); });
    if (_toolbar)
        _toolbar->SetVisible(false);
    if (_panel) {
        // Saved before the panel is hidden, so that closing the graph can put it back where it
        // stood.
        _panel->SaveTransformSnapshot();
        _panel->SetVisible(false);
    }
    _host.SetPaused(true);
    _host.SetLookEnabled(false);
    _host.AnnounceOverlay(true);
}

void TestTools::CloseSceneGraph()
{
    if (!_graph)
        return;
    _overlaySubscriptions.Clear();
    // Moving the graph out leaves `_graph` null, so a new one can be opened straight away, while
    // `_closingGraph` keeps the old one alive as it fades.
    _closingGraph = std::move(_graph);
    _closingGraph->FadeOutAndDispose();
    if (_toolbar)
        _toolbar->SetVisible(true);
    if (_panel) {
        // The place is restored before the panel is shown, so it does not appear elsewhere first.
        _panel->RestoreTransformSnapshot();
        _panel->SetVisible(true);
    }
    _host.SetPaused(false);
    _host.SetLookEnabled(true);
    _host.AnnounceOverlay(false);
}

} // namespace ViviruZI::Player::TestMode
