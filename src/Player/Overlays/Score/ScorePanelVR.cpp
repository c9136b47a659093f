/*
 * Places the shared score card in the world, level in front of the camera, with a cursor and, when
 * asked for, a dark backdrop that fades out around it. The constructor registers the card as the
 * current one, and Dispose, which the destructor also calls, takes that back before the tree goes.
 * Stars pop on a timer instead of a style transition.
 */
#include "Player/Overlays/Score/ScorePanelVR.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Player/LogCategories.h"
#include "XR/Cursor/VRCursor.h"

#include <cmath>

namespace ViviruZI::Player {

using namespace Engine;

namespace {

constexpr float BackdropSpread = 3;
constexpr float BackdropSolidFraction = 0.55f;
constexpr float BackdropAlpha = 0.9f;
constexpr float BackdropBehind = 0.05f;
constexpr Vec3 HeadWithoutCamera{0, 1.5f, 0};

ScorePanelVR* current = nullptr;

void PopStar(const Toolkit::Ref<>& star)
{
    constexpr float Seconds = 0.3f, PeakAt = 0.6f, PeakScale = 1.2f;
    star->Every(16ms, [star, start = Clock::Now()] {
        const float t = static_cast<float>(ToSeconds(Clock::Now() - start)) / Seconds;
        // Up to 1.2 and back to 1: at t = 0.3 the scale is 0.6, at 0.6 it is 1.2 and at 0.8 it is
        // 1.1.
        star->Style().SetScale(t < PeakAt ? Lerp(0, PeakScale, t / PeakAt)
                                          : Lerp(PeakScale, 1, (t - PeakAt) / (1 - PeakAt)));
        return t < 1;
    });
}

/// Black in the middle, fading out towards an ellipse that touches the edges.
std::shared_ptr<Texture> NewBackdropTexture()
{
    Image fade(160, 90);
    for (int y = 0; y < fade.Height(); ++y) {
        for (int x = 0; x < fade.Width(); ++x) {
            const Vec2 fromCentre = (Vec2(x, y) + 0.5f) / Vec2(fade.Size()) * 2.0f - 1.0f;
            const float radius = std::hypot(fromCentre.x, fromCentre.y);
            // Opaque up to a radius of 0.55, halfway faded at 0.775, and clear at 1, which is the
            // middle of an edge.
            const float alpha = 1 - SmoothStep((radius - BackdropSolidFraction) / (1 - BackdropSolidFraction));
            fade.At(x, y).A = static_cast<std::uint8_t>(RoundToInt(alpha * 255));
        }
    }
    return Texture::FromImage(fade);
}

void BuildBackdrop(Node& card)
{
    const auto material = Material::Create("ViviruZI/ScorePanelScrim", RenderState::Transparent());
    if (!material) {
        Log::Warning(Logs::Score,
                     "ViviruZI-ScorePanelScrim is missing from Resources — the passthrough backdrop is skipped");
        return;
    }
    material->SetMainTexture(NewBackdropTexture());
    material->SetMainColor({0, 0, 0, BackdropAlpha});

    const Vec2 size = Vec2(ScorePanelVR::CardWidth, ScorePanelVR::CardHeight) / ScorePanelVR::PixelsPerUnit;
    Node& quad = card.CreateChild("ScorePanelBackdrop");
    quad.SetLocalPosition({0, 0, BackdropBehind});
    quad.SetLocalScale(Vec3(size * BackdropSpread, 1));
    // One below the card's order, so the backdrop is drawn beneath it.
    quad.Add<MeshRenderer>(Primitives::Quad(), material).SetSortingOrder(OverlayOrder::ScoreCard - 1);
}

} // namespace

ScorePanelVR* ScorePanelVR::Current()
{
    return current;
}

ScorePanelVR::ScorePanelVR(const ScorePanelData& data, const std::shared_ptr<IHapticService>& haptics,
                           const std::shared_ptr<IAudioFeedbackService>& audio)
    : ScorePanel("ScorePanelVR", Toolkit::PanelSettings::World(PixelsPerUnit, Vec2(PanelWidth, PanelHeight)), data,
                 PopStar, HeadsetFeedback(haptics, audio))
{
    _document.GetNode()->SetLocalScale(PanelScale);
    PlaceInFrontOfCamera();
    // PlaceConfirm in the base looks for this class before it fits the question to the card.
    _document.Root()->AddClass("score-panel--vr");
    if (data.Passthrough)
        BuildBackdrop(*_document.GetNode());
    XR::VRCursor::Attach(_document.Root());
    current = this;
}

ScorePanelVR::~ScorePanelVR()
{
    // The base destructor does not reach this class's Dispose, and would leave the current pointer
    // at a dead card.
    Dispose();
}

void ScorePanelVR::Dispose()
{
    // A newer card may have taken the place already, and disposing of the older one must not clear
    // it.
    if (current == this)
        current = nullptr;
    ScorePanel::Dispose();
}

void ScorePanelVR::PlaceInFrontOfCamera()
{
    Node* card = _document.GetNode();
    if (!card)
        return;

    const Camera* camera = Camera::Main();
    const Vec3 gaze = camera ? camera->GetNode().Forward() : Axis::Forward;
    const float levelLength = std::hypot(gaze.x, gaze.z);
    const bool isVertical = levelLength * levelLength < 0.001f;
    // The gaze is flattened so that the card stands upright at the camera's height: (0.6, -0.8, 0)
    // becomes (1, 0, 0). Looking almost straight up or down leaves too little length to divide by,
    // so a fixed direction is used.
    const Vec3 direction = isVertical ? Axis::Forward : Vec3(gaze.x, 0, gaze.z) / levelLength;

    card->SetPosition((camera ? camera->GetNode().Position() : HeadWithoutCamera) + direction * PanelDistance);
    card->SetRotation(LookRotation(direction));
}

} // namespace ViviruZI::Player
