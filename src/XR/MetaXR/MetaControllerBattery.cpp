/*
 * Puts a small textured quad on the controller's node and shifts its texture to the quarter that
 * matches the charge. Awake builds the quad hidden and polls once; Update polls again whenever the
 * interval has passed. A poll that gets a level makes the quad visible.
 */
#include "XR/MetaXR/MetaControllerBattery.h"

#include "Core/Log.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Runtime/Time.h"
#include "XR/LogCategories.h"
#include "XR/Models/ModelBuilder.h"

namespace ViviruZI::XR::MetaXR {

using namespace Engine;

float MetaControllerBattery::TextureOffset(float level)
{
    // Each bound belongs to the step above it: 0.14 gives 0, 0.15 gives 0.25, 0.4 gives 0.5 and
    // 0.7 gives 0.75.
    return level < 0.15f ? 0 : level < 0.4f ? 0.25f : level < 0.7f ? 0.5f : 0.75f;
}

void MetaControllerBattery::Awake()
{
    const bool isLeft = _hand == ControllerHand::Left;
    Node& quad = GetNode().CreateChild(isLeft ? "left_batteryIndicatorQuad" : "right_batteryIndicatorQuad");
    quad.SetLocalPose({{0, 0.0075f, -0.054f}, Euler(70, 0)});
    // The right model is a mirror image, in which the strip must still fill from the left.
    quad.SetLocalScale({isLeft ? 0.014f : -0.014f, 0.0035f, 1});
    // Stays hidden until a poll gets a level, so a controller that reports none shows no strip.
    quad.SetActive(false);
    _indicator = quad.Add<MeshRenderer>(Primitives::Quad(), Material::Create("Unlit", HeldSolidState));
    _indicator->SetSortingOrder(HeldSortingOrder);
    _indicator->GetMaterial()->SetMainTexture(Texture::FromAsset("images/controller-battery.png"));

    // Must follow the creation of the indicator, because Poll draws only if there is one.
    if (const auto level = Poll())
        Log::Info(Logs::MetaControllerBattery, "{} battery: {:.0f} %", SideName(_hand), *level * 100);
    else
        Log::Info(Logs::MetaControllerBattery, "{} battery: NOT AVAILABLE, hiding indicator", SideName(_hand));
}

void MetaControllerBattery::Update()
{
    if (Time::ScaledTime() >= _nextPoll)
        Poll();
}

std::optional<float> MetaControllerBattery::Poll()
{
    // Set before the level is read, so a missing level also waits the full interval before the
    // next try.
    _nextPoll = Time::ScaledTime() + PollInterval;
    const auto level = ControllerOf(_hand).BatteryLevel;
    if (level && _indicator) {
        _indicator->GetNode().SetActive(true);
        // The scale shows a quarter of the picture's width: a level of 0.5 shows the part from 0.5
        // to 0.75.
        _indicator->GetMaterial()->SetMainTextureTransform({0.25f, 1}, {TextureOffset(*level), 0});
    }
    return level;
}

} // namespace ViviruZI::XR::MetaXR
