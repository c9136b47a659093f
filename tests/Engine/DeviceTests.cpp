/*
 * Drives a simulated phone, tablet and headset through a test runtime: input is posted or pressed,
 * frames are stepped, and then touches, sensors, screen or controllers are read back. Other tests
 * call the simulated services directly, for web addresses, the language, free space and
 * permissions. Those that change environment variables or the microphone's source touch state of
 * the whole process, so they restore it through a scope guard that also runs when an assertion
 * ends the test early.
 */
#include "Core/ScopeExit.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Device/Simulated/HostMachine.h"
#include "Engine/Device/Simulated/SimulatedServices.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

TEST(Input, PollingSeesEveryPhaseOfATapThatFallsWithinOneFrame)
{
    TestRuntime engine;
    Input& input = Input::Current();
    // Press and release both arrive before the first step, yet they are reported one frame apart.
    // Code that polls once a frame would miss the tap if the release simply overwrote the press.
    input.Post(MouseButtonEvent{MouseButton::Left, true, {10, 20}});
    input.Post(MouseButtonEvent{MouseButton::Left, false, {12, 20}});
    engine.Step();
    EXPECT_THAT(input.Touches(), ElementsAre(FieldsAre(0, TouchPhase::Began, Vec2(10, 20))));
    engine.Step();
    EXPECT_THAT(input.Touches(), ElementsAre(FieldsAre(0, TouchPhase::Ended, Vec2(12, 20))));
    engine.Step();
    EXPECT_THAT(input.Touches(), IsEmpty());
}

TEST(Input, ControlAndTheMousePinchAndAPauseCancelsBothFingers)
{
    TestRuntime engine(DeviceType::AndroidTablet, PixelSize(200, 100));
    Input& input = Input::Current();
    input.Post(KeyEvent{Key::Control});
    // While Control is held the second finger is the first mirrored through the middle of the
    // screen, here (100, 50): the mouse at (150, 40) puts it at (50, 60).
    engine.Press({120, 50});
    engine.MoveTo({150, 40});
    EXPECT_THAT(input.Touches(), ElementsAre(FieldsAre(0, TouchPhase::Moved, Vec2(150, 40)),
                                             FieldsAre(1, TouchPhase::Moved, Vec2(50, 60))));

    std::vector<PointerPhase> phases;
    const auto listening = input.OnPointer.Subscribe([&](const PointerEvent& event) { phases.push_back(event.Phase); });
    // The pause ends both touches with a Cancel. The tap made during the pause, and the release
    // after it, must add no further phases, because the fingers they would belong to are already
    // gone.
    engine.Runtime().SetPaused(true);
    engine.Tap({5, 5});
    engine.Runtime().SetPaused(false);
    engine.Release();
    EXPECT_THAT(phases, ElementsAre(PointerPhase::Cancel, PointerPhase::Cancel));
    EXPECT_THAT(input.Touches(), IsEmpty());
}

TEST(Device, ThePhoneIsTurnedOverAndThenItsScreenFollows)
{
    TestRuntime engine(DeviceType::AndroidPhone);
    Screen& screen = Screen::Current();
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 28, 432, 885}));

    MotionSensor& accelerometer = *Device::Current().Accelerometer();
    // Time passes while the sensor is off and it still reads zero, so a caller has to enable it
    // before the values mean anything.
    engine.Advance(2s);
    EXPECT_THAT(accelerometer.Value(), IsNear({0, 0, 0}));
    accelerometer.SetEnabled(true);
    engine.Advance(1s);
    EXPECT_THAT(accelerometer.Value(), IsNear({0, -1, 0}));
    engine.Advance(1s);
    EXPECT_THAT(accelerometer.Value(), IsNear({-1, 0, 0}));

    screen.SetOrientation(ScreenOrientation::Landscape);
    // The long side is 936. Upright, 28 is kept off one end and 936 - 28 - 885 = 23 off the other.
    // Turned, the 28 moves to the x axis and the rest is free: 28 + 908 = 936.
    EXPECT_EQ(engine.Capture().Size(), PixelSize(936, 432));
    EXPECT_EQ(screen.SafeArea(), (Rect{28, 0, 908, 432}));
    EXPECT_FLOAT_EQ(screen.Dpi(), 184);
}

TEST(Device, OnlyWebAddressesReachTheBrowserAndTheirQueryStaysOutOfTheLog)
{
    const LogCapture log;
    SimulatedActivity activity({}, false);
    // The scheme is matched without regard to case, so the address in capitals passes, while a
    // file address, a bare path and something that looks like a command line option do not.
    for (const char* url : {"file:///bin/sh", "/usr/bin/x.desktop", "--help", "HTTPS://example.org/a?code=secret"})
        activity.OpenUrl(url);
    EXPECT_THAT(activity.OpenedUrls, ElementsAre("HTTPS://example.org/a?code=secret"));
    EXPECT_FALSE(log.Contains("secret"));
}

TEST(Device, TheLanguageComesFromTheEnvironmentInGettextsOrder)
{
    constexpr const char* Variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied because setenv may invalidate what getenv returned. An empty optional
    // stands for a variable that was not set, which must be removed again and not left as an empty
    // string.
    std::vector<std::optional<std::string>> saved;
    for (const char* variable : Variables)
        saved.push_back(std::getenv(variable) ? std::optional<std::string>(std::getenv(variable)) : std::nullopt);
    const ScopeExit restore([&] {
        for (std::size_t i = 0; i < saved.size(); ++i)
            saved[i] ? setenv(Variables[i], saved[i]->c_str(), 1) : unsetenv(Variables[i]);
    });

    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and what the device says.
    const std::array<const char*, 5> cases[] = {
        {"", "", "", "", ""},
        {"de", "", "", "", "de"},
        {"de:en", "fr_FR.UTF-8", "", "", "de"},
        {"pt_BR:nl", "", "", "en_GB", "pt"},
        {"C:nl", "", "", "", "nl"},
        {"", "fr_FR.UTF-8", "it_IT", "es_ES", "fr"},
        {"", "", "it_IT@euro", "es_ES", "it"},
        {"de", "C", "", "en_US", ""},
        {"de", "", "", "POSIX", ""},
        {"", "C.UTF-8", "", "", ""},
    };
    // The fifth column is the expected code, cut at the territory, encoding or modifier:
    // fr_FR.UTF-8 gives fr. LC_ALL goes before LC_MESSAGES and that before LANG. LANGUAGE is a
    // list that goes before all three and passes over C, so C:nl gives nl. It counts for nothing
    // when the locale in force is C or POSIX, which is why de with LC_ALL=C gives no language.
    for (const auto& test : cases) {
        // A blank column sets the variable to an empty string, so the rows also show that an empty
        // variable hands the choice on to the next one.
        for (std::size_t i = 0; i < std::size(Variables); ++i)
            setenv(Variables[i], test[i], 1);
        EXPECT_EQ(HostMachine::LanguageCode(), test[4]) << test[0] << " " << test[1] << " " << test[3];
    }
}

TEST(Device, TheFreeSpaceIsTheComputersUnlessTheEnvironmentGivesTheDevicesOwn)
{
    const TempDirectory folder;
    const LogCapture log;
    const RuntimeOptions options{.DataRoot = folder / "files"};
    const auto freeSpace = [&](const char* given) {
        // The variable is changed before the services are made, and they are made anew for each
        // call, so it does not matter whether they read it at the start or when asked.
        given ? setenv("NUVARO_FREE_BYTES", given, 1) : unsetenv("NUVARO_FREE_BYTES");
        return SimulateAndroid(DeviceProfile::Of(DeviceType::MetaQuest), options)
            .Storage->AvailableBytes(folder.Path());
    };
    const ScopeExit restore([] { unsetenv("NUVARO_FREE_BYTES"); });

    // The number is larger than 32 bits can hold, so a narrower type on the way would show.
    EXPECT_EQ(freeSpace("123456789012"), 123456789012);
    const auto computers = static_cast<std::int64_t>(std::filesystem::space(folder.Path()).available);
    // Other programs may write to the disk between the two readings, so they may differ by up to 1
    // MiB.
    EXPECT_NEAR(freeSpace(nullptr), computers, 1 << 20);
    EXPECT_NEAR(freeSpace("lots"), computers, 1 << 20);
    EXPECT_TRUE(log.Contains("NUVARO_FREE_BYTES is not a number of bytes, so the free space is the computer's"));
}

TEST(Device, TheSecondRefusalOfAPermissionIsFinal)
{
    SimulatedPermissions permissions;
    const auto answerAfter = [&](PermissionAnswer choice) {
        permissions.UserAnswer = choice;
        // The optional is returned straight after the request, so this relies on Request calling
        // back before it returns.
        std::optional<PermissionAnswer> answer;
        permissions.Request(RecordAudioPermission, [&](PermissionAnswer given) { answer = given; });
        return answer;
    };
    answerAfter(PermissionAnswer::Denied);
    EXPECT_TRUE(permissions.ShouldShowRationale(RecordAudioPermission));
    answerAfter(PermissionAnswer::Denied);
    EXPECT_FALSE(permissions.ShouldShowRationale(RecordAudioPermission));
    // The user would grant it now, but after two refusals that choice no longer counts and the
    // request is answered with Denied.
    EXPECT_EQ(answerAfter(PermissionAnswer::Granted), PermissionAnswer::Denied);
}

TEST(Device, ThePermissionsGivenAreRememberedAtTheNextStart)
{
    const TempDirectory folder;
    const auto file = folder / "system/permissions.json";
    {
        // The inner scope destroys this object before a second one reads the same file, as at a
        // restart. UserAnswer is left alone for the first request, whose default grants.
        SimulatedPermissions permissions(file);
        permissions.Request(RecordAudioPermission, [](PermissionAnswer) {});
        permissions.UserAnswer = PermissionAnswer::Denied;
        permissions.Request("android.permission.CAMERA", [](PermissionAnswer) {});
        permissions.Request("android.permission.CAMERA", [](PermissionAnswer) {});
    }
    SimulatedPermissions permissions(file);
    EXPECT_TRUE(permissions.IsGranted(RecordAudioPermission));
    EXPECT_FALSE(permissions.IsGranted("android.permission.CAMERA"));
    // A file that kept just one of the two refusals would give true here, as one refusal still
    // allows a rationale.
    EXPECT_FALSE(permissions.ShouldShowRationale("android.permission.CAMERA"));

    // One that cannot be read is a system that has granted nothing yet.
    folder.Write("system/permissions.json", "{\"android.permission.RECORD_AUDIO\": ");
    // The JSON breaks off after the colon. Reading it must neither throw nor grant anything.
    EXPECT_FALSE(SimulatedPermissions(file).IsGranted(RecordAudioPermission));
}

TEST(Device, WithoutACaptureDeviceTheMicrophoneIsRefused)
{
    // A sound system without a single device. SDL reads both when its audio starts, which the microphone's choice of
    // silence at the end stops again.
    const std::array<std::pair<const char*, const char*>, 2> noDevices{
        {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", "/dev/null"}}};
    std::vector<std::optional<std::string>> before;
    for (const auto& [name, value] : noDevices) {
        const char* was = std::getenv(name);
        before.push_back(was ? std::optional<std::string>(was) : std::nullopt);
        setenv(name, value, 1);
    }
    // Comes after the variables are set, since a sound system that had already started would have
    // found the computer's own devices.
    Microphone::UseDevices();
    const ScopeExit restore([&] {
        Microphone::UseSilence();
        for (size_t variable = 0; variable < noDevices.size(); ++variable) {
            if (const auto& was = before[variable])
                setenv(noDevices[variable].first, was->c_str(), 1);
            else
                unsetenv(noDevices[variable].first);
        }
    });
    // Ends the test if a device is found after all, as the refusal below would then have no cause.
    ASSERT_THAT(Microphone::DeviceNames(), IsEmpty());

    SimulatedPermissions permissions;
    std::optional<PermissionAnswer> answer;
    permissions.Request(RecordAudioPermission, [&](PermissionAnswer given) { answer = given; });
    // No UserAnswer is set and the default grants, so the refusal comes from the lack of a device.
    EXPECT_EQ(answer, PermissionAnswer::Denied);
    EXPECT_FALSE(permissions.IsGranted(RecordAudioPermission));

    Microphone::UseSilence();
    // The same object now grants, so a refusal for want of a device does not stick once there is a
    // microphone.
    permissions.Request(RecordAudioPermission, [&](PermissionAnswer given) { answer = given; });
    EXPECT_EQ(answer, PermissionAnswer::Granted) << "a silent microphone is one";
}

class SimulatorTest : public testing::Test {
protected:
    /// Where the right controller's ray is, in the world, when it is as far out as `point`.
    Vec3 RayEndNear(Vec3 point)
    {
        // The aim pose is relative to the rig, so its position and direction are both taken into
        // the world first. The ray is then followed exactly as far as the point is away: the
        // result equals the point if the ray passes through it, and otherwise shows by how much it
        // misses.
        const Node& space = *engine.Runtime().RigOrigin();
        const Pose aim = headset.Controller(Hand::Right).Aim;
        const Ray ray{space.TransformPoint(aim.Position), space.Rotation() * aim.Forward()};
        return ray.At(glm::distance(ray.Origin, point));
    }

    // Has to stay the first member, because the two references below are taken from the running
    // engine.
    TestRuntime engine{DeviceType::MetaQuest, PixelSize(200, 100)};
    SimulatedHeadset& headset = engine.Simulator();
    Node& head = Camera::Main()->GetNode();
};

TEST_F(SimulatorTest, HeadAndHandFindAWorldPointWhicheverWayTheRigFaces)
{
    // With the rig turned, rig space and world space differ, so mixing up the two would turn the
    // head or the hand the wrong way.
    engine.Runtime().RigOrigin()->SetRotation(Euler(0, 120));
    const Vec3 point{-2, 3, 1};
    headset.LookAt(point);
    headset.AimAt(point);
    engine.Step();
    EXPECT_THAT(head.Forward(), IsNear(Normalized(point - head.Position())));
    EXPECT_THAT(RayEndNear(point), IsNear(point));

    int recentred = 0;
    const auto listening = headset.OnRecentered.Subscribe([&] { ++recentred; });
    headset.Recenter();
    // Recentring makes the head face the way the rig does, so its yaw becomes the rig's 120
    // degrees, whatever it was looking at before.
    engine.StepFrames(2);
    EXPECT_EQ(recentred, 1);
    EXPECT_NEAR(EulerAngles(head.Rotation()).y, 120, 0.01);
}

TEST_F(SimulatorTest, TheRayEndsUnderTheMouseAndItsButtonIsTheTrigger)
{
    // The probe puts every surface 4 units along the ray, so the expected end is the camera's ray
    // through the mouse at that same distance.
    headset.Controls().SetDepthProbe([](const Ray&) { return 4.0f; });
    const ButtonState& trigger = headset.Controller(Hand::Right).Trigger;
    engine.Press({150, 30});
    const Vec3 underMouse = Camera::Main()->ScreenToRay({150, 30}).At(4);
    EXPECT_THAT(RayEndNear(underMouse), IsNear(underMouse));
    // The fields follow the button over frames: the first stays true while it is held, the second
    // is true just in the frame of the press, the third in that of the release.
    EXPECT_THAT(trigger, FieldsAre(true, true, false));
    EXPECT_THAT(Input::Current().Touches(), IsEmpty());
    engine.Step();
    EXPECT_THAT(trigger, FieldsAre(true, false, false));

    // The mouse button is still down, so the release seen next comes from the key that switches
    // the controllers off.
    Input::Current().Post(KeyEvent{Key::C});
    engine.Step();
    EXPECT_THAT(trigger, FieldsAre(false, false, true));
    EXPECT_FALSE(headset.Controller(Hand::Right).IsConnected);
}

TEST_F(SimulatorTest, KeysMoveTheUserExceptWhileTextIsEntered)
{
    Input& input = Input::Current();
    input.BeginTextEntry();
    // The keys go down during text entry and are not posted again. They move nothing for now, but
    // still count as held once the entry ends: one second then takes the head from 0 to 1 along z.
    for (const Key key : {Key::W, Key::E, Key::C})
        input.Post(KeyEvent{key});
    engine.Advance(1s);
    EXPECT_THAT(head.Position(), IsNear({0, 1.6f, 0}));
    EXPECT_TRUE(headset.AreControllersOn());

    input.EndTextEntry();
    engine.Advance(1s);
    EXPECT_THAT(head.Position(), IsNear({0, 1.6f, 1}));
    input.Post(WheelEvent{.Delta = {0, 1}});
    engine.Step();
    EXPECT_EQ(headset.Controller(Hand::Right).Thumbstick, Vec2(1, -1));
}

} // namespace
} // namespace ViviruZI::Testing
