/*
 * Builds the user's controllers, bare hands, rays and footprints as nodes below the runtime's
 * origin, and decides in each Update which of them are active. Current finds the rig or adds it,
 * Awake builds the nodes, and Install puts the managing components on the same origin. The
 * passthrough, voice and gaze calls are passed on to those components. Nodes are found again by
 * path, so the names given while building and the paths in the lookups must agree.
 */
#include "XR/Rig/XRRig.h"

#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Runtime/Runtime.h"
#include "XR/Cursor/VRCursorManager.h"
#include "XR/Gaze/VRGazeManager.h"
#include "XR/Input/InputModeService.h"
#include "XR/Input/VRThumbstickScroll.h"
#include "XR/Models/ControllerModel.h"
#include "XR/Models/HandModel.h"
#include "XR/Models/ModelBuilder.h"
#include "XR/Rays/InteractionManager.h"
#include "XR/Rays/RayInteractor.h"
#include "XR/Rays/RayLine.h"
#include "XR/Rays/VRInteractorWatchdog.h"
#include "XR/Rig/VRControllerManager.h"
#include "XR/Rig/VRHandVisibilityManager.h"
#include "XR/Rig/VRLaserStyler.h"
#include "XR/Rig/VRSnapTurn.h"

#include <fmt/format.h>

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr ControllerLook UniversalController{"UniversalController", {0.55f, 0.57f, 0.62f}, {0.16f, 0.17f, 0.2f}};

void AddController(Node& space, ControllerHand hand)
{
    Node& controller = space.CreateChild(fmt::format("{} Controller", SideName(hand)));
    controller.Add<TrackedPoseDriver>(hand, HandTool::Controller);
    // ControllerVisual looks the model up by this same suffix.
    ControllerModel::Replace(controller.CreateChild(controller.Name() + " Visual"), UniversalController, hand);
}

void AddBareHand(Node& space, ControllerHand hand)
{
    Node& bare = space.CreateChild(fmt::format("{} Hand", SideName(hand)));
    // Starts inactive, until Update finds the hand tracked and no controller held.
    bare.SetActive(false);
    bare.Add<TrackedPoseDriver>(hand, HandTool::BareHand);
    bare.Add<HandModel>(hand);
}

void AddRay(Node& holder, ControllerHand hand, HandTool tool)
{
    Node& node = holder.CreateChild("Ray Interactor");
    // The line must be below the interactor's node, because VRLaserStyler searches for it there
    // when it builds a tube.
    node.CreateChild("Line Visual").Add<RayLine>(node.Add<RayInteractor>(hand, tool));
}

void AddFootsteps(Node& origin)
{
    ModelBuilder prints;
    for (const float side : {-1.0f, 1.0f}) {
        // The side's sign mirrors both the angle and the offset: the left foot is at x = -0.11
        // turned by -8 degrees, the right at 0.11 turned by 8.
        const Quat splay = Euler(0, 8 * side);
        const Vec3 foot(0.11f * side, 0.01f, 0);
        // The splay turns the offset as well as the shape, so the front of the foot and the
        // smaller heel behind it stay in line.
        prints.Ellipsoid(foot + splay * Vec3(0, 0, 0.05f), {0.095f, 0.002f, 0.17f}, Colors::White, splay);
        prints.Ellipsoid(foot + splay * Vec3(0, 0, -0.09f), {0.07f, 0.002f, 0.08f}, Colors::White, splay);
    }
    const auto mesh = std::make_shared<Mesh>();
    prints.WriteTo(*mesh);
    // One queue past the last opaque one, so the prints blend over whatever the opaque queues have
    // drawn.
    const auto material = Material::Create("Unlit", RenderState::Transparent(RenderQueues::LastOpaque + 1));
    material->SetMainColor(Colors::White.WithAlpha(0.2f));
    origin.CreateChild("Footsteps").Add<MeshRenderer>(mesh, material);
}

void SetActive(Node* node, bool active)
{
    if (node)
        node->SetActive(active);
}

} // namespace

XRRig* XRRig::Current()
{
    Node* origin = Runtime::Exists() ? Runtime::Current().RigOrigin() : nullptr;
    if (!origin)
        return nullptr;
    auto* rig = origin->Get<XRRig>();
    // Asking for the rig can therefore create it, without the components that Install adds.
    return rig ? rig : &origin->Add<XRRig>();
}

XRRig* XRRig::Install(std::shared_ptr<XRHapticService> haptics, bool passthrough)
{
    XRRig* rig = Current();
    if (!rig)
        return nullptr;
    Node& origin = rig->GetNode();
    origin.Add<VRLaserStyler>().SetPassthroughMode(passthrough);
    origin.Add<VRSnapTurn>();
    origin.Add<VRThumbstickScroll>();
    origin.Add<VRControllerManager>().SetHapticService(std::move(haptics));
    origin.Add<VRInteractorWatchdog>();
    origin.Add<VRHandVisibilityManager>();
    origin.Add<VRCursorManager>();
    origin.Add<VRGazeManager>();
    return rig;
}

void XRRig::ApplyPassthroughVisuals(bool passthrough)
{
    SetActive(Footsteps(), !passthrough);
    // A rig that came from Current alone has none of these components, so each is looked up and
    // passed over when missing.
    if (auto* controllers = GetNode().Get<VRControllerManager>())
        controllers->SetModelsVisible(!passthrough);
    if (auto* hands = GetNode().Get<VRHandVisibilityManager>())
        hands->SetVisible(!passthrough);
    if (auto* lasers = GetNode().Get<VRLaserStyler>())
        lasers->SetPassthroughMode(passthrough);
}

void XRRig::SetVoiceControl(bool active)
{
    if (auto* controllers = GetNode().Get<VRControllerManager>())
        controllers->SetVoiceHidden(active);
    if (auto* gaze = GetNode().Get<VRGazeManager>())
        gaze->SetVoiceSuppressed(active);
}

void XRRig::SetGazeOverride(bool forced)
{
    if (auto* gaze = GetNode().Get<VRGazeManager>())
        gaze->SetGazeOverride(forced);
}

Node* XRRig::Controller(ControllerHand hand) const
{
    // Must match the name given in AddController and the parent used in Awake.
    return GetNode().Find(hand == ControllerHand::Left ? "Camera Offset/Left Controller"
                                                       : "Camera Offset/Right Controller");
}

Node* XRRig::ControllerVisual(ControllerHand hand) const
{
    const Node* controller = Controller(hand);
    return controller ? controller->Find(controller->Name() + " Visual") : nullptr;
}

Node* XRRig::BareHand(ControllerHand hand) const
{
    return GetNode().Find(hand == ControllerHand::Left ? "Camera Offset/Left Hand" : "Camera Offset/Right Hand");
}

Node* XRRig::Footsteps() const
{
    return GetNode().Find("Footsteps");
}

void XRRig::Awake()
{
    InputModeService::Reset();
    // The origin must already have this child when the rig is added.
    Node& space = *GetNode().Find("Camera Offset");
    for (const auto hand : BothHands) {
        AddController(space, hand);
        AddBareHand(space, hand);
    }
    // After the pose drivers, so that each frame's rays are cast from that frame's poses.
    GetNode().CreateChild("Interaction Manager").Add<InteractionManager>();
    for (const auto hand : BothHands) {
        // The first loop has to come before this, since both lookups are dereferenced. As children
        // of the controller and the hand, the rays move with them and go inactive with them.
        AddRay(*Controller(hand), hand, HandTool::Controller);
        AddRay(*BareHand(hand), hand, HandTool::BareHand);
    }
    AddFootsteps(GetNode());
}

void XRRig::Update()
{
    // One tracked controller hides both bare hands: with the left controller held, a tracked right
    // hand stays hidden too.
    const bool holdsController =
        ControllerOf(ControllerHand::Left).IsTracked || ControllerOf(ControllerHand::Right).IsTracked;
    for (const auto hand : BothHands) {
        const bool isTracked = ControllerOf(hand).IsTracked;
        // The exchange stores the new state and compares it with the old, so the node is touched
        // only on a change. The stored states begin as true, like the nodes, so a controller that
        // is untracked at the first Update is switched off then.
        if (std::exchange(_controllerIsTracked[static_cast<std::size_t>(hand)], isTracked) != isTracked)
            SetActive(Controller(hand), isTracked);
        // Unlike the controllers, the bare hands are set at every Update, which overrides any
        // other choice made for them.
        SetActive(BareHand(hand), BareHandOf(hand).IsTracked && !holdsController);
    }
}

void XRRig::OnDestroy()
{
    InputModeService::Reset();
}

} // namespace ViviruZI::XR
