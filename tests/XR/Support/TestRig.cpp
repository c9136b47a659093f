/*
 * Builds a simulated headset with the whole rig for the tests and turns their wishes into
 * simulator input. The constructor sets the device type, installs the rig and runs a frame; the
 * destructor undoes this in reverse. Aiming converts a point in an element's pixels to a place in
 * the world, and each input is followed by a frame so that its effect can be checked at once.
 */
#include "XR/Support/TestRig.h"

#include "Toolkit/Panels/Document.h"
#include "Utils/LocalPrefs.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Rays/RayInteractor.h"

namespace ViviruZI::Testing {

using namespace Engine;
using namespace Toolkit;

TestRig::TestRig(bool passthrough) : TestRuntime(DeviceType::MetaQuest, PixelSize(640, 400))
{
    // The former type was already saved, as members are initialised before this body runs.
    Utils::DeviceDetect::Detect(Utils::DeviceDetect::DeviceType::MetaQuest);
    XR::XRRig::Install(_haptics, passthrough);
    Step();
}

TestRig::~TestRig()
{
    // The runtime goes down while the haptics and preferences still exist, since members are
    // destroyed after this body.
    Runtime().ShutDown();
    Utils::DeviceDetect::Detect(_formerType);
}

XR::RayInteractor& TestRig::RayOf(Hand hand)
{
    // Inactive nodes are searched too, so a test can ask for a ray that is switched off.
    return *Rig().Controller(hand)->GetInChildren<XR::RayInteractor>(Search::IncludeInactive);
}

Ref<> TestRig::AddPanel(float distance, int sortingOrder)
{
    Node& node = Node::Create("Panel");
    node.SetLocalPosition({0, SimulatedHeadset::EyeHeight, distance});
    // At 200 pixels a metre, 400 pixels make the two metres.
    auto root = node.Add<Document>(PanelSettings::World(200, Vec2(400)), sortingOrder).Root();
    XR::VRCursor::Attach(root);
    return root;
}

void TestRig::ChooseGaze(bool gaze)
{
    Utils::LocalPrefs::Variables::UseController.Set(gaze ? 0 : 1);
    Step();
}

void TestRig::PointAt(const Ref<>& element, std::optional<Vec2> point)
{
    Simulator().AimAt(InWorld(element, point));
    Step();
}

void TestRig::GazeAt(const Ref<>& element, std::optional<Vec2> point)
{
    Simulator().LookAt(InWorld(element, point));
    Step();
}

void TestRig::SetTrigger(bool held)
{
    Simulator().SetTrigger(held);
    Step();
}

void TestRig::Click(const Ref<>& element)
{
    PointAt(element);
    SetTrigger(true);
    SetTrigger(false);
}

Vec3 TestRig::InWorld(const Ref<>& element, std::optional<Vec2> point)
{
    // Layout may be out of date after elements were added or styled, and both the middle and the
    // place in the world depend on it.
    for (auto* document : Document::All())
        document->UpdatePanel();
    return Document::Of(element)->LocalToWorld(element, point.value_or(element->Layout().Size() / 2.0f));
}

Ref<> AddCountingButton(const Ref<>& parent, Rect box, int& clicks)
{
    const auto button = Placed(parent->Add<Button>("Go"), box);
    button->OnClick([&clicks] { ++clicks; });
    return button;
}

} // namespace ViviruZI::Testing
