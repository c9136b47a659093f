/*
 * Points a simulated controller at a panel through Monado's OpenXR runtime and checks that pulling
 * and releasing the trigger clicks just the button in the ray's path. Input is set on the Monado
 * object, sent, and then awaited in the engine's controller state.
 */
#include "Core/Preferences.h"
#include "Core/Support/Monado.h"
#include "Engine/Headset/Headset.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;

TEST(RealHeadset, AControllerOnMonadoClicksTheButtonThatItPointsAt)
{
    Preferences preferences;
    Monado monado;
    TestRuntime engine(RuntimeOptions{.Device = DeviceType::MetaQuest, .OpenXr = true});
    const ControllerState& controller = Headset::Current()->Controller(Hand::Right);
    engine.RunUntil([&] { return controller.IsTracked; });

    // Two by two buttons of a metre each, two metres in front of the hand.
    Node& node = Node::Create("Panel");
    node.SetLocalPosition(controller.Aim.Position + Vec3(0, 0, 2));
    const Ref<> root = node.Add<Document>(PanelSettings::World(100, Vec2(200, 200))).Root();
    root->Style().Parse("flex-direction: row; flex-wrap: wrap");
    std::vector<std::string> clicks;
    for (const std::string name : {"upper left", "upper right", "lower left", "lower right"})
        root->Add<Button>(name).WithStyle("width: 100px; height: 100px")->OnClick([&, name] {
            clicks.push_back(name);
        });

    XR::XRRig::Install(nullptr, false);
    engine.Step();
    // At two metres, 14 degrees shifts the ray by 2 × tan 14°, about 0.5 m, to the right and up:
    // the middle of the upper right button.
    monado.Right.Aim.Yaw = 14;
    monado.Right.Aim.Pitch = 14;
    for (const bool pulled : {true, false}) {
        monado.Right.Trigger = pulled;
        monado.Send();
        // Waiting for each change lets the engine see the pull before the release is sent.
        engine.RunUntil([&] { return controller.Trigger.IsHeld == pulled; }, 10s);
    }
    EXPECT_THAT(clicks, testing::ElementsAre("upper right"));
}

} // namespace
} // namespace ViviruZI::Testing
