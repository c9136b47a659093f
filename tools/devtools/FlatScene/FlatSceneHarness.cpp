/*
 * Shows a single flat scene with its background and elements, outside a normal run of the player.
 * `Start` picks the scene and the media folder, sets up the camera, and builds the group manager
 * and the background under one root node. The elements are loaded from the background's callback,
 * and from then on each update of the runtime ticks their controller. The scene and the folder are
 * chosen independently, so a real scenario without `--media` is shown over the generated test
 * card.
 */
#include "../LogCategories.h"
#include "../Tool.h"
#include "TestCard.h"

#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Player/Controllers/ElementController.h"
#include "Player/Media/Flat/FlatBackgroundRenderer.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"
#include "Player/Rendering/PlayerElementsGroupManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ViviruZI::DevTools {

namespace {

using namespace Engine;
using namespace Player;

/// That of the player's sphere, so that elements have the size that they have there.
constexpr float SphereRadius = 5;
/// Wide enough for the whole screen at the size it has on a headset.
constexpr float FieldOfView = 80;
// The same colour as the "#3BB7E7" given to the converter below: 3B is 59, B7 is 183 and E7 is
// 231. Change both together.
constexpr Color PrimaryColor{59 / 255.0f, 183 / 255.0f, 231 / 255.0f, 1};

// Reads and converts the scenario. A missing file and content that cannot be read or converted
// both end as a `UsageError`, the second with the cause in its text.
PlaybackScenario ReadScenario(const std::filesystem::path& file)
{
    if (!Files::Exists(file))
        throw Script::UsageError("[FlatSceneHarness] Scenario JSON not found: " + file.string());
    try {
        return ScenarioConverter::Convert(Json::Read<ScenarioData>(Files::ReadAll(file)), MediaSize::High, "#3BB7E7");
    } catch (const std::exception& error) {
        throw Script::UsageError(fmt::format("[FlatSceneHarness] Scenario JSON is unusable: {}", error.what()));
    }
}

/// One flat scene and its elements before a fixed camera, with no run around them.
class FlatSceneHarness : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--media", "DIR", _existingMediaFolder,
                              "The background's folder, in place of the test card");
        commandLine.AddOption("--scenario", "FILE.json", _scenarioJsonPath,
                              "A scenario's JSON file, in place of the five markers");
        commandLine.AddOption("--scene", "N", _sceneIndex,
                              "Which of its scenes to show, counting from 0; 0 by default");
        // Withdraws options that this tool does not use.
        commandLine.Drop({"--settings", "--server", "--microphone", "LINK"});
    }

    void Start(const Script::LaunchOptions& options) override
    {
        _scene =
            std::make_shared<const PlaybackScene>(_scenarioJsonPath.empty() ? TestCard::BuildScene() : LoadRealScene());
        // The test card is generated only when no folder was given.
        const auto mediaFolder = _existingMediaFolder.empty() ? TestCard::GenerateTestCard(CacheFolder(options.Runtime))
                                                              : std::filesystem::path(_existingMediaFolder);

        Node& root = Node::Create("FlatSceneHarness");
        // Moves the root to the camera before anything is placed under it.
        SetUpCamera(root);
        _groupManager.emplace(root, SphereRadius, RenderContext{PrimaryColor, mediaFolder});

        auto& background = root.CreateChild("FlatBackgroundRoot").Add<FlatBackgroundRenderer>();
        // The distance follows from the sphere's radius, as it does in `LogFrame`, so the logged
        // frame is the one on show.
        background.Configure(FlatSceneGeometry::Distance(SphereRadius));
        background.SetMediaFolderPath(mediaFolder);
        // The groups must be loaded before `StartScene`, which is handed their manager.
        background.LoadScene(_scene->FlatBackground, _scene->VideoLoopTime, [this] {
            _groupManager->LoadScene(_scene);
            _elementController.StartScene(*_scene, *_groupManager);
        });
        LogFrame();

        // The subscription is kept in a member, so that the ticks last as long as the tool.
        _ticking = Runtime::Current().OnUpdate.Subscribe([this] { _elementController.Tick(Time::DeltaTime()); });
    }

private:
    /// The device's cache, beside its internal files; without an internal root, beside the data root.
    static std::filesystem::path CacheFolder(const Engine::RuntimeOptions& runtime)
    {
        // An internal root of /a/files gives /a/files/cache; without one, a data root of /a/data
        // gives /a/cache.
        return (runtime.InternalRoot.empty() ? runtime.DataRoot.parent_path() : runtime.InternalRoot) / "cache";
    }

    static void SetUpCamera(Node& root)
    {
        Camera& camera = *Camera::Main();
        camera.SetClearMode(CameraClear::SolidColor);
        camera.SetBackgroundColor(Colors::Black);
        camera.SetFieldOfView(FieldOfView);
        // The viewer is thereby at the centre of the sphere on which the elements lie.
        root.SetPosition(camera.GetNode().Position());
    }

    static void LogFrame()
    {
        const float distance = FlatSceneGeometry::Distance(SphereRadius);
        const Vec2 size = FlatSceneGeometry::WorldSize(distance);
        // The angle is twice that of half the width seen from the distance: a frame twice as wide
        // as it is far away would give 90°.
        Log::Info(Logs::FlatSceneHarness,
                  "frame {:.2f}x{:.2f} world units at {:.2f}m → {:.1f}° horizontal, aspect {:.4f}.", size.x, size.y,
                  distance, 2 * std::atan2(size.x / 2, distance) * RadiansToDegrees, size.x / size.y);
    }

    PlaybackScene LoadRealScene() const
    {
        const PlaybackScenario scenario = ReadScenario(_scenarioJsonPath);
        // Checked before the clamp, whose upper bound would otherwise be -1, below its lower one.
        if (scenario.SceneOrder.empty())
            throw Script::UsageError("[FlatSceneHarness] Scenario has no scenes.");

        // An index outside the range shows the nearest scene: of three scenes, 7 gives the last
        // and -1 the first.
        const int index = std::clamp(_sceneIndex, 0, static_cast<int>(scenario.SceneOrder.size()) - 1);
        // `SceneOrder` holds the keys of `Scenes`; `at` throws if the order names a scene that is
        // not there.
        const PlaybackScene& scene = scenario.Scenes.at(scenario.SceneOrder[static_cast<std::size_t>(index)]);
        Log::Info(Logs::FlatSceneHarness, "real scene '{}' projection={} background={} groups={}", scene.Name,
                  scene.Projection, scene.FlatBackground ? scene.FlatBackground->RelativePath : "none",
                  scene.Groups.size());
        for (const PlaybackGroup& group : scene.Groups) {
            // The position of the group's first element stands for the whole group in the log.
            const SphericalPosition pivot = group.Elements.front().Position;
            Log::Info(Logs::FlatSceneHarness, "  group {} pivot=({:.1f}, {:.1f}) deg", group.GroupId, pivot.X, pivot.Y);
        }
        // Returned as a copy, because `scenario` ends with this call.
        return scene;
    }

    std::string _existingMediaFolder;
    std::string _scenarioJsonPath;
    int _sceneIndex = 0;
    std::shared_ptr<const PlaybackScene> _scene;
    ElementController _elementController;
    // Empty until `Start`, since the manager needs the root node that is created there.
    std::optional<PlayerElementsGroupManager> _groupManager;
    Subscription _ticking;
};

const RegisterTool<FlatSceneHarness> registration("flat-scene",
                                                  "Shows one flat scene, to check where its elements lie");

} // namespace

} // namespace ViviruZI::DevTools
