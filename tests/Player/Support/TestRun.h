#pragma once

#include "Core/Support/LogCapture.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/PlayerSceneController.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Testing {

class TestRig;

/// How the trainee selects: on a tablet, or in a headset.
enum class Means { Touch, Gaze, Controller };

/// The whole player on a device of its own, with a media folder to fill and a trainee to direct.
class TestRun {
public:
    /// The size is that of a tablet's screen.
    explicit TestRun(Means means = Means::Touch, Engine::PixelSize size = {640, 360});
    ~TestRun();

    TestRuntime& Engine() { return *_engine; }
    Player::PlayerSceneController& Host() { return *_host; }
    Player::PlayerController& State() { return _host->GetPlayerController(); }
    Player::ElementController& Timeline() { return _host->GetElementController(); }
    /// Only on a tablet.
    Player::PlayerCameraController& Look() { return *_look; }
    /// Only in a headset.
    TestRig& Rig() { return *_rig; }

    /// Puts a file in the media folder, and gives its path as the playback model would.
    std::string AddMedia(const std::string& name, std::string_view content);
    std::string CopyMedia(const std::filesystem::path& file, const std::string& name = {});

    /// Replaces the run before it. No frame has passed when it returns.
    void Start(PlaybackScenario scenario, PlaybackConfig config = {});
    /// Runs frames until the element can be selected, and gives what shows it.
    Toolkit::Ref<> Await(const std::string& elementId);
    /// Waits for the element, faces it and selects it.
    void Select(const std::string& elementId);
    /// Selects a point in an element's pixels, by default its middle.
    void Select(const Toolkit::Ref<>& target, std::optional<Engine::Vec2> point = {});

    /// The first match on any panel; empty when there is none.
    static Toolkit::Ref<> Find(std::string_view selector);
    static Engine::Vec3 InWorld(const Toolkit::Ref<>& element, std::optional<Engine::Vec2> point = {});
    /// The yaw and the upward pitch at which the viewer sees a point of an element.
    static Engine::Vec2 AnglesOf(const Toolkit::Ref<>& element, std::optional<Engine::Vec2> point = {});

    /// The ids of the elements that this run has recorded.
    std::vector<std::string> Answers;
    /// What the host has announced, such as "flat on" and "ended".
    std::vector<std::string> Notes;
    std::optional<PlaybackResult> Result;

private:
    void Watch();
    void Touch(const Toolkit::Ref<>& target, Engine::Vec2 point);
    void Dwell(const Toolkit::Ref<>& target, Engine::Vec2 point);

    Means _means;
    std::shared_ptr<TestRuntime> _engine;
    TestRig* _rig = nullptr;
    TempDirectory _media;
    Player::PlayerCameraController* _look = nullptr;
    Engine::Handle<Player::PlayerSceneController> _host;
    Subscriptions _watching;
};

} // namespace ViviruZI::Testing
