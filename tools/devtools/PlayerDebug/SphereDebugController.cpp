/*
 * Runs a scenario's elements on a sphere around the camera that shows an angle grid in place of
 * the scenario's media. The player controller asks for a scene through an event, ShowScene has the
 * group manager build its panels and starts the element controller on them, and an activated
 * element is handed back to the player controller. A debug panel on the screen can show a scene
 * directly and can pause, step or set the scene's time. Overlays and running elements depend on
 * the group manager's panels, so they are cleared before those panels are replaced.
 */
#include "../LogCategories.h"
#include "../Tool.h"
#include "DebugCameraController.h"
#include "DebugGroupOverlay.h"
#include "DebugScenario.h"
#include "DebugScenePanel.h"
#include "DebugWorld.h"

#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Player/Media/Sphere/SphereScreen.h"
#include "Player/PlayerSceneController.h"
#include "Player/Rendering/PlayerElementsGroupManager.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Rig/XRRig.h"

#include <list>

namespace ViviruZI::DevTools {

namespace {

using namespace Engine;
using namespace Player;

constexpr float SphereRadius = PlayerSceneController::SphereRadius;
constexpr float StepSeconds = 0.5f;

/// Runs a scenario's elements without its media and without the application, with their geometry marked.
class SphereDebugController : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption(
            "--scenario", "FILE.json", _scenarioFile,
            "A scenario's JSON file, which \"Load JSON...\" reads again; the built-in sample by default");
        commandLine.Drop({"--settings", "--server", "--internal-root", "--microphone", "LINK"});
        commandLine.AddFlag("--gizmos", _showsGizmos, "Draws the axes of each group's panel");
    }

    void Start(const Script::LaunchOptions&) override
    {
        // The world comes first, since Run needs both the sphere's root and the screen's root. The
        // handlers come next, so that a scene requested from within StartScenario already finds
        // ShowScene listening.
        BuildWorld();
        Listen(_elementController.OnElementActivated,
               [this](const auto& element) { _playerController.HandleElementActivated(element); });
        Listen(_playerController.OnRequestSceneLoad, [this](const auto& scene) { ShowScene(scene); });
        Listen(_playerController.OnScenarioEnded, [this](const auto& result) { OnPlayerScenarioEnded(result); });
        Listen(_playerController.OnPointsChanged, [](int total) { Log::Info(Logs::SphereDebug, "Points: {}", total); });
        Listen(Runtime::Current().OnUpdate, [this] { _elementController.Tick(Time::DeltaTime()); });

        // The built-in scenario runs before the file is tried, so _scenario and _groupManager are
        // set even when the file turns out to be unusable.
        Run(CreateTestScenario());
        LoadScenarioFromJson();
    }

private:
    template <class E, class Handler>
    void Listen(E& event, Handler handler)
    {
        _subscriptions += event.Subscribe(std::move(handler));
    }

    void BuildWorld()
    {
        Node& camera = Camera::Main()->GetNode();
        // The debug controller is the fallback for when no rig was installed, so the camera does
        // not get both.
        if (!XR::XRRig::Install(nullptr, false))
            camera.Add<DebugCameraController>();
        _sphereRoot = Node::Create("SphereRoot");
        // The sphere is centred on the camera's position at this moment, so that the grid's angles
        // are seen from its centre. It is not moved afterwards.
        _sphereRoot->SetPosition(camera.Position());
        _sphere.emplace(SphereScreen::CreateSphere(*_sphereRoot, SphereRadius))
            .ShowImage(Texture::FromImage(MakeGridPanorama()), {.Type = SceneMediaType::Image360});
        _screenRoot = Node::Create("DebugUI").Add<Toolkit::Document>(Toolkit::PanelSettings::Screen()).Root();
    }

    /// The scenario that runs stays when the file is unusable.
    void LoadScenarioFromJson()
    {
        if (_scenarioFile.empty())
            return;
        try {
            // Reading, parsing and converting finish before Run clears anything, so an exception
            // from them reaches the handler with the current scenario untouched.
            const auto data = Json::Read<ScenarioData>(Files::ReadAll(_scenarioFile));
            Run(ScenarioConverter::Convert(data, MediaSize::Normal, "#FF6B35"));
            Log::Info(Logs::Plain, "Loaded scenario: {} ({} scenes)", _scenario->Name, _scenario->Scenes.size());
        } catch (const std::exception& error) {
            Log::Error(Logs::Plain, "Failed to load scenario JSON: {}", error.what());
        }
    }

    void Run(PlaybackScenario scenario)
    {
        // The overlays were built on the old manager's panels and the element controller was
        // started with that manager, so both let go before emplace destroys it.
        _overlays.clear();
        _elementController.Clear();
        // The theme's colour and the media folder are read here, before the scenario is moved from
        // below.
        _groupManager.emplace(*_sphereRoot, SphereRadius,
                              RenderContext{ParseHexColor(scenario.Theme.PrimaryColor), scenario.MediaFolderPath});
        _scenario = std::make_shared<const PlaybackScenario>(std::move(scenario));
        // The panel lists the scenes of _scenario, so it is built after that has been replaced.
        BuildDebugPanel();
        _playerController.StartScenario(_scenario, {.Control = EventControl::Mouse});
    }

    // The scene has to belong to _scenario: the handle passed to the group manager shares
    // ownership of the scenario, and would not keep a scene from elsewhere alive.
    void ShowScene(const PlaybackScene& scene)
    {
        _overlays.clear();
        _elementController.Clear();
        // Every scene shown is one of the scenario's, which the handle keeps.
        _groupManager->LoadScene(std::shared_ptr<const PlaybackScene>(_scenario, &scene));
        // The groups have to be loaded by now, as the element controller is given the manager that
        // holds them.
        _elementController.StartScene(scene, *_groupManager);
        for (const auto& panel : _groupManager->GroupPanels()) {
            _overlays.emplace_back(*panel.Renderer, panel.Document->Root(), PivotConfigAsset::Standard());
            XR::VRCursor::Attach(panel.Document->Root());
            if (_showsGizmos)
                AddPanelGizmos(panel.Document->GetNode(), _sphereRoot->Position());
        }
    }

    // The groups go, but the scenario and the manager stay, so a scene picked in the debug panel
    // can still be shown after the end.
    void OnPlayerScenarioEnded(const PlaybackResult& result)
    {
        Log::Info(Logs::SphereDebug, "Scenario ended — completed={}, points={}, stars={}, ending=\"{}\", events={}",
                  BoolText(result.Completed), result.TotalPoints, result.Stars, result.EndingDescription,
                  result.Events.size());
        _overlays.clear();
        _elementController.Clear();
        _groupManager->ClearGroups();
    }

    void BuildDebugPanel()
    {
        std::vector<std::string> names;
        // The names follow SceneOrder, so the index that the panel reports leads back to the same
        // scene. Number 2 with the name "Desk" is listed as "2: Desk".
        for (const auto& id : _scenario->SceneOrder)
            names.push_back(fmt::format("{}: {}", _scenario->Scenes.at(id).Number, _scenario->Scenes.at(id).Name));
        auto& panel = _debugPanel.emplace(std::move(names));
        _screenRoot->Add(panel.Root());

        Listen(panel.OnSceneSelected, [this](int index) {
            // An index outside the list is ignored: with three scenes, 0 to 2 are accepted. The
            // choice goes straight to ShowScene without passing through the player controller.
            if (index >= 0 && index < std::ssize(_scenario->SceneOrder))
                ShowScene(_scenario->Scenes.at(_scenario->SceneOrder[static_cast<std::size_t>(index)]));
        });
        Listen(panel.OnTimeChanged, [this](float seconds) { HoldAt(seconds); });
        Listen(panel.OnPlay, [this] { _elementController.Resume(); });
        Listen(panel.OnPause, [this] { _elementController.Pause(); });
        // A step also pauses: from a scene time of 1.2 seconds the elements are held at 1.7.
        Listen(panel.OnStep, [this] { HoldAt(_elementController.SceneTime() + StepSeconds); });
        Listen(panel.OnShowBoundingBoxes, OnEveryOverlay(&DebugGroupOverlay::ShowBoundingBox));
        Listen(panel.OnShowPivotPoints, OnEveryOverlay(&DebugGroupOverlay::ShowPivot));
        Listen(panel.OnShowAnchorLines, OnEveryOverlay(&DebugGroupOverlay::ShowAnchorDot));
        Listen(panel.OnShowElementInfo, OnEveryOverlay(&DebugGroupOverlay::ShowInfo));
        Listen(panel.OnLoadJson, [this] { LoadScenarioFromJson(); });
    }

    // The returned handler goes through _overlays when it is called, not when it is made, so it
    // acts on the overlays of the scene then shown and does nothing when there are none.
    std::function<void(bool)> OnEveryOverlay(void (DebugGroupOverlay::*show)(bool))
    {
        return [this, show](bool shown) {
            for (auto& overlay : _overlays)
                (overlay.*show)(shown);
        };
    }

    // Pausing comes first, so that the per-frame tick does not carry the time on from the value
    // set here. The visuals are then updated explicitly to show that moment.
    void HoldAt(float seconds)
    {
        _elementController.Pause();
        _elementController.SetTime(seconds);
        _elementController.UpdateAllVisuals();
    }

    std::string _scenarioFile;
    bool _showsGizmos = false;
    Handle<Node> _sphereRoot;
    Toolkit::Ref<> _screenRoot;
    std::optional<SphereScreen> _sphere;
    std::shared_ptr<const PlaybackScenario> _scenario;
    ElementController _elementController;
    PlayerController _playerController;
    // Empty until the first Run, and dereferenced without a check in ShowScene and
    // OnPlayerScenarioEnded, so Run has to fill it before it starts the player controller.
    std::optional<PlayerElementsGroupManager> _groupManager;
    // A list leaves the overlays already in it at their addresses while further ones are added.
    // Declared after _groupManager, it is also destroyed before it.
    std::list<DebugGroupOverlay> _overlays;
    std::optional<DebugScenePanel> _debugPanel;
    // Members are destroyed in reverse order, so as the last one the subscriptions go before the
    // controllers and the panel that their handlers use.
    Subscriptions _subscriptions;
};

const RegisterTool<SphereDebugController>
    registration("player-debug", "Runs a scenario's elements, with their bounds and pivots marked");

} // namespace

} // namespace ViviruZI::DevTools
