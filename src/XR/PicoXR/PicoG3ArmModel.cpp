/*
 * Places a rotation-only controller where an arm would hold it, relative to the head. Start finds
 * the head; once the registered platform has named the G3, LateUpdate adds a shoulder offset, and
 * an arm offset turned by the controller's rotation, to the head's position. In BodyAnchored mode
 * the shoulder also turns with a body yaw that trails the head.
 */
#include "XR/PicoXR/PicoG3ArmModel.h"

#include "Core/Log.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Scalars.h"
#include "XR/LogCategories.h"
#include "XR/PicoXR/PicoDeviceDetect.h"
#include "XR/Platform/XRPlatformRegistry.h"

namespace ViviruZI::XR::PicoXR {

using namespace Engine;

namespace {

const Vec3 BodyShoulderOffset{0.15f, -0.3f, 0};
const Vec3 BodyArmOffset{0, 0, 0.5f};
constexpr float BodyYawTrailAngle = 60;
const Vec3 SphereShoulderOffset{0, -0.3f, 0};
const Vec3 SphereArmOffset{0.15f, 0, 0.5f};

} // namespace

void PicoG3ArmModel::Start()
{
    if (const auto* camera = Camera::Main())
        _head = camera->GetNode();
    else
        Log::Warning(Logs::PicoG3ArmModel, "No XR camera found — arm model inactive");
    if (_hand == ControllerHand::Left)
        Log::Info(Logs::PicoG3ArmModel, "Detected left-hand controller on '{}', mirroring X offsets", GetNode().Name());
}

void PicoG3ArmModel::LateUpdate()
{
    if (!_head || !PassesGate())
        return;
    // The offsets are for the right hand; the left one negates X, so 0.15 becomes -0.15.
    const Vec3 mirror(_hand == ControllerHand::Left ? -1 : 1, 1, 1);
    const Quat held = GetNode().Rotation();
    const Vec3 fromHead = _mode == Mode::BodyAnchored ? Euler(0, FollowHeadYaw()) * (BodyShoulderOffset * mirror) +
                                                            held * (BodyArmOffset * mirror)
                                                      : SphereShoulderOffset + held * (SphereArmOffset * mirror);
    GetNode().SetPosition(_head->Position() + fromHead);
}

bool PicoG3ArmModel::PassesGate()
{
    // The platform is asked only once; until one is registered, the gate stays closed and the
    // question open.
    if (const auto platform = XRPlatformRegistry::Current(); platform && !_gateResolved) {
        _gateResolved = true;
        SetEnabled(platform->GetCapabilities().DeviceModel == PicoDeviceDetect::G3);
    }
    return _gateResolved && IsEnabled();
}

float PicoG3ArmModel::FollowHeadYaw()
{
    const float headYaw = EulerAngles(_head->Rotation()).y;
    // The first call has no body yaw yet, so the twist is zero and the body starts out facing with
    // the head.
    const float twist = WrapDegrees(headYaw - _bodyYaw.value_or(headYaw));
    // The body turns just enough to keep the head within 60 degrees of it: from 0, a head at 45
    // leaves it at 0, and a head at 90 pulls it to 30.
    _bodyYaw = headYaw - std::clamp(twist, -BodyYawTrailAngle, BodyYawTrailAngle);
    return *_bodyYaw;
}

} // namespace ViviruZI::XR::PicoXR
