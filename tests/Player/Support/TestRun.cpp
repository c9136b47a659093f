/*
 * Drives the player as a trainee would, on a tablet runtime or a headset rig chosen in the
 * constructor. Start replaces the running host and subscribes to it; from then on the host's
 * events fill Answers, Notes and Result. Await runs frames until an element can be selected, and
 * Select turns a point on it into a tap, a long look or a trigger press. Most members need a host,
 * so Start has to come first.
 */
#include "Player/Support/TestRun.h"

#include "Core/Files/Files.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Scalars.h"
#include "Player/Camera/PlayerCameraController.h"
#include "Player/Media/AndroidVideoTexture.h"
#include "Player/Rendering/IElementRenderer.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {

using namespace ViviruZI::Engine;
using namespace Toolkit;

TestRun::TestRun(Means means, PixelSize size) : _means(means)
{
    if (means == Means::Touch) {
        // The runtime comes first, as the main camera is looked up right after it. Only this
        // branch uses the size.
        _engine = std::make_shared<TestRuntime>(DeviceType::AndroidTablet, size);
        _look = &Camera::Main()->GetNode().Add<Player::PlayerCameraController>();
    } else {
        const auto rig = std::make_shared<TestRig>();
        rig->ChooseGaze(means == Means::Gaze);
        // Borrowed: the engine pointer below owns the rig and keeps it alive for as long as this
        // object.
        _rig = rig.get();
        _engine = rig;
    }
    Player::AndroidVideoTexture::Reevaluate();
}

TestRun::~TestRun()
{
    // Runs before any member is destroyed, so the host shuts down while the engine and the media
    // folder still exist.
    if (_host)
        _host->Cleanup();
}

std::string TestRun::AddMedia(const std::string& name, std::string_view content)
{
    _media.Write(name, content);
    return "Media/" + name;
}

std::string TestRun::CopyMedia(const std::filesystem::path& file, const std::string& name)
{
    return AddMedia(name.empty() ? file.filename().string() : name, Files::ReadAll(file));
}

void TestRun::Start(PlaybackScenario scenario, PlaybackConfig config)
{
    if (_host)
        _host->Cleanup();
    // Replaces any folder the scenario came with.
    scenario.MediaFolderPath = _media.Path();
    _host = Player::PlayerSceneController::Load({.Scenario = std::make_shared<PlaybackScenario>(std::move(scenario)),
                                                 .Config = std::move(config),
                                                 .CameraController = _look,
                                                 .Haptics = _rig ? _rig->Haptics() : nullptr});
    // Between loading and starting: the host must exist to be subscribed to, and what it announces
    // while starting would otherwise be missed.
    Watch();
    _host->StartPlayback();
}

Ref<> TestRun::Await(const std::string& elementId)
{
    const Player::ElementState* state = nullptr;
    // The state is looked up afresh at each check, so the pointer used below comes from the last
    // one and not from an earlier frame. An element without a renderer gives an empty reference.
    _engine->RunUntil([&] { return (state = Timeline().FindElementState(elementId)) && state->IsInteractable; }, 20s);
    return state->Renderer ? state->Renderer->Root() : nullptr;
}

void TestRun::Select(const std::string& elementId)
{
    const auto visual = Await(elementId);
    // With gaze arrows only the arrow chooses an answer, so it is preferred where the button has
    // one.
    const auto arrow = visual->Find(".player-button-arrow");
    Select(arrow ? arrow : visual);
}

void TestRun::Select(const Ref<>& target, std::optional<Vec2> point)
{
    // Lets the layout settle before its size is read for the default point.
    _engine->Step();
    const Vec2 local = point.value_or(target->Layout().Size() / 2.0f);
    switch (_means) {
    case Means::Touch: return Touch(target, local);
    case Means::Gaze: return Dwell(target, local);
    case Means::Controller:
        _rig->GazeAt(target, local);
        _rig->PointAt(target, local);
        _rig->SetTrigger(true);
        return _rig->SetTrigger(false);
    }
}

Ref<> TestRun::Find(std::string_view selector)
{
    for (auto* document : Document::All())
        if (const auto match = document->Root()->Find(selector))
            return match;
    return nullptr;
}

Vec3 TestRun::InWorld(const Ref<>& element, std::optional<Vec2> point)
{
    return Document::Of(element)->LocalToWorld(element, point.value_or(element->Layout().Size() / 2.0f));
}

Vec2 TestRun::AnglesOf(const Ref<>& element, std::optional<Vec2> point)
{
    const Vec3 direction = glm::normalize(InWorld(element, point) - Camera::Main()->GetNode().Position());
    // Yaw is 0 along z and grows towards x, so a direction of (0.5, 0, 0.866) gives 30 degrees.
    // The arcsine needs the normalised length.
    return Vec2(std::atan2(direction.x, direction.z), std::asin(direction.y)) * RadiansToDegrees;
}

void TestRun::Watch()
{
    Answers.clear();
    Notes.clear();
    Result.reset();
    const auto noteSwitch = [this](std::string name) {
        // The name is captured by value because the handler outlives this call.
        return [this, name](bool on) { Notes.push_back(name + (on ? " on" : " off")); };
    };
    // Drops the handlers on the previous host before new ones are added.
    _watching.Clear();
    _watching += _host->OnSceneProjectionChanged.Subscribe(noteSwitch("flat"));
    _watching += _host->OnSceneStereoStateChanged.Subscribe(noteSwitch("stereo"));
    _watching += _host->OnMediaPanelOpened.Subscribe([this] { Notes.push_back("panel on"); });
    _watching += _host->OnMediaPanelHidden.Subscribe([this] { Notes.push_back("panel off"); });
    _watching += _host->OnScenarioEnded.Subscribe([this](const PlaybackResult& result) {
        Notes.push_back("ended");
        Result = result;
    });
    _watching += State().OnEventRecorded.Subscribe([this](const EventInputData& event) {
        // Events without an answer id are left out, so Answers holds selections alone.
        if (!event.AnswerId.empty())
            Answers.push_back(event.AnswerId);
    });
}

void TestRun::Touch(const Ref<>& target, Vec2 point)
{
    const Document& document = *Document::Of(target);
    if (document.IsScreenSpace()) {
        const Rect box = document.ScreenRect(target).value();
        // Scales from the element's own pixels to the screen: the point (50, 10) of a 100 by 20
        // element drawn at 200 by 40 lies 100 right of and 20 below its corner.
        return _engine->Tap(box.Position() + point / target->Layout().Size() * box.Size());
    }
    if (!_host->CurrentSceneIsFlat()) {
        const Vec2 angles = AnglesOf(target);
        // Turns to the target so that it is on the screen to be tapped. The pitch changes sign
        // because AnglesOf counts upwards as positive. On a flat scene the camera stays as it is.
        Camera::Main()->GetNode().SetRotation(Euler(-angles.y, angles.x));
    }
    _engine->Tap(Camera::Main()->WorldToScreen(InWorld(target, point)).value());
}

void TestRun::Dwell(const Ref<>& target, Vec2 point)
{
    constexpr auto Frame = 50ms;
    const auto before = Answers.size();
    _rig->GazeAt(target, point);
    // Stops at the first new answer. A target that records none, such as a play button, is looked
    // at for the whole 3 seconds, or 60 frames.
    for (auto waited = 0ms; waited < 3s && Answers.size() == before; waited += Frame)
        _engine->Step(Frame);
    // Up and away, where there is nothing to select by chance.
    _engine->Simulator().Look(_engine->Simulator().Yaw(), 80);
    // One more frame makes the player notice that the gaze has left.
    _engine->Step();
}

} // namespace ViviruZI::Testing
