/*
 * Shows a scene on one of two screens, the sphere or the flat one, and passes their events on.
 * LoadAsync picks the screen by projection and waits for its answer before it hides the sphere or
 * clears the flat screen, though a flat screen that is visible sooner hides the sphere at once.
 * Update has to run each frame for the dimming and, with a look controller, for the framing.
 * BeginRun and EndRun bracket a run and reset what carries over between scenes, such as heading
 * and dim level.
 */
#include "Player/Host/SceneStage.h"

#include "Engine/Graphics/Gl/Shader.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Share.h"
#include "Player/Camera/PlayerCameraController.h"
#include "Player/Host/ScreenAnswer.h"
#include "Player/Media/Flat/FlatBackgroundRenderer.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"
#include "Player/Media/Sphere/MediaController.h"
#include "Player/Media/Sphere/NadirDisc.h"

namespace ViviruZI::Player {
namespace {

using namespace Engine;

constexpr float NadirAngleDegrees = 35;
constexpr float DimSeconds = 0.35f;

} // namespace

SceneStage::SceneStage(Node& sphereRoot, float sphereRadius, const PlaybackScenario& scenario,
                       PlayerCameraController* look)
    : _sphereRoot(sphereRoot), _look(look)
{
    auto& sphere = SphereScreen::CreateSphere(sphereRoot, sphereRadius);
    _sphereMaterial = sphere.GetMaterial();
    _sphere = Share(sphereRoot.Add<MediaController>(sphere));
    _sphere->SetMediaFolderPath(scenario.MediaFolderPath);

    _flat = Share(sphereRoot.CreateChild("FlatBackgroundRoot").Add<FlatBackgroundRenderer>());
    _flat->Configure(FlatSceneGeometry::Distance(sphereRadius));
    _flat->SetMediaFolderPath(scenario.MediaFolderPath);
    // Without a look controller the ambilight stays on; with one, Update sets it each frame and it
    // is on only while zoomed.
    _flat->SetAmbilightEnabled(!look);
    _flat->SetVisible(false);
    if (look)
        _framing.emplace(*look, sphereRadius);

    const auto relay = [this](auto& screen) {
        _subscriptions += screen.OnVideoEnded.Subscribe([this] { OnVideoEnded.Raise(); });
        _subscriptions += screen.OnSubtitleTextChanged.Subscribe(
            [this](const std::string& text) { OnSubtitleTextChanged.Raise(text); });
    };
    relay(*_sphere);
    relay(*_flat);
    _subscriptions += _sphere->OnMediaLibraryMissing.Subscribe([this] { OnMediaLibraryMissing.Raise(); });

    if (!scenario.HideNadir) {
        const auto unlit = Shader::Find("Unlit");
        _nadirDisc = std::make_unique<NadirDisc>(sphereRoot, sphereRadius, NadirAngleDegrees, unlit, unlit);
        if (!scenario.NadirLogoPath.empty())
            _nadirDisc->LoadLogoFromFile(scenario.NadirLogoPath);
    }
}

SceneStage::~SceneStage()
{
    // Unsubscribed first, so that nothing the players raise while they shut down is relayed
    // through an object that is being destroyed.
    _subscriptions.Clear();
    _load.Cancel();
    _sphere->ForceDisposeMediaPlayers();
    if (!_flat->IsDestroyed())
        _flat->Stop();
    if (_framing)
        _framing->Release();
    // The curvature is shared state outside this object, and the framing sets it to 0, so the
    // preset is put back.
    FlatSceneGeometry::SetCurvature(FlatSceneGeometry::CurvedPreset);
}

void SceneStage::BeginRun()
{
    _isStereo = false;
    _isFirstSceneOfRun = true;
    _sphereRoot->SetLocalRotation(NoRotation);
}

Task<bool> SceneStage::LoadAsync(std::shared_ptr<const PlaybackScene> scene, CancellationToken showing)
{
    // Either token ends the load: the stage's own, which EndRun and the destructor cancel, or the
    // caller's.
    const auto link = CancellationTokenSource::Linked({_load.Renew(), showing});
    const CancellationToken load = link.Token();
    const bool isFlat = scene->Projection == SceneProjection::Flat;
    if (std::exchange(_isFlat, isFlat) != isFlat)
        OnProjectionChanged.Raise(isFlat);

    if (isFlat) {
        PrepareFlatScene();
        const bool answered = co_await ScreenAnswer(
            [this, scene](auto onReady) {
                _flat->LoadScene(scene->FlatBackground, scene->VideoLoopTime, std::move(onReady));
                // A video without a poster has nothing to show until it runs.
                if (_flat->IsVisible())
                    HideSphere();
            },
            load);
        // The token is checked again after the wait, since a load cancelled in the meantime must
        // not change the screens any more.
        if (!answered || load.IsCancellationRequested())
            co_return false;
        HideSphere();
        co_return true;
    }

    _flat->Stop();
    const bool answered = co_await ScreenAnswer(
        [this, scene](auto onReady) { _sphere->LoadScene(scene->Media, scene->VideoLoopTime, std::move(onReady)); },
        load);
    if (!answered || load.IsCancellationRequested())
        co_return false;
    HandOverToSphere();
    _sphere->SetStereoscopic(_stereoEnabled);
    SetStereoState(scene->Media && scene->Media->Stereoscopic);
    // Raised while the old heading still holds, so listeners can act before ApplyNorthOffset turns
    // the view.
    OnBeforeTurn.Raise();
    ApplyNorthOffset(*scene);
    co_return true;
}

void SceneStage::EndRun()
{
    _load.Cancel();
    _flat->Clear();
    // With both ends at 1 the next UpdateDim gives 1, whatever time has elapsed.
    _dimFrom = _dimTo = 1;
}

void SceneStage::FadeOut()
{
    _sphere->FadeOut();
}

void SceneStage::Update(float deltaTime)
{
    UpdateDim(deltaTime);
    if (!_framing)
        return;
    if (_framing->Update())
        ReshapeScreen();
    _flat->SetAmbilightEnabled(_framing->IsZoomed());
}

void SceneStage::SetPaused(bool paused)
{
    if (_isFlat)
        paused ? _flat->Pause() : _flat->Resume();
    else
        paused ? _sphere->PauseAndFreeMemory() : _sphere->Resume();
    if (_look)
        _look->SetEnabled(!paused);
}

void SceneStage::SetVolume(float volume)
{
    _sphere->SetVolume(volume);
    _flat->SetVolume(volume);
}

void SceneStage::SetDucked(bool ducked)
{
    _sphere->SetDucked(ducked);
}

void SceneStage::SetStereoEnabled(bool enabled)
{
    _stereoEnabled = enabled;
    _sphere->SetStereoscopic(enabled);
}

void SceneStage::SetScreenCurved(bool curved)
{
    if (FlatSceneGeometry::SetCurvature(curved ? FlatSceneGeometry::CurvedPreset : 0))
        ReshapeScreen();
}

void SceneStage::SetWorldDim(bool dim)
{
    // Starts from the level on show, so reversing a half-finished dim does not jump. Red is
    // enough, as UpdateDim writes equal channels.
    _dimFrom = _sphereMaterial->MainColor().R;
    _dimTo = dim ? DimLevel : 1;
    _dimElapsed = 0;
}

void SceneStage::OnViewRecentred()
{
    if (_isFlat)
        FaceFlatSceneToUser();
}

void SceneStage::PrepareFlatScene()
{
    _sphere->Pause();
    SetStereoState(false);
    FaceFlatSceneToUser();
    if (_framing)
        _framing->Apply();
}

void SceneStage::HandOverToSphere()
{
    // Undoes the turn that FaceFlatSceneToUser may have given the root, which would otherwise
    // shift the sphere's heading.
    _sphereRoot->SetLocalRotation(NoRotation);
    _sphere->SetSphereVisible(true);
    _flat->Clear();
    if (_framing)
        _framing->Release();
}

void SceneStage::HideSphere()
{
    _sphere->Stop();
    _sphere->SetSphereVisible(false);
}

void SceneStage::ApplyNorthOffset(const PlaybackScene& scene)
{
    // The exchange stands first so that the flag is used up even when the scene has an offset. The
    // first sphere scene of a run without an offset gets 0; a later one keeps the present heading.
    // Flat scenes do not come here and leave the flag set.
    if (!std::exchange(_isFirstSceneOfRun, false) && !scene.NorthOffset)
        return;
    const float yaw = scene.NorthOffset.value_or(0);
    if (_look)
        _look->ApplyNorthOffset(yaw);
    else if (auto* rig = Runtime::Current().RigOrigin())
        rig->SetRotation(Euler(0, yaw));
}

void SceneStage::FaceFlatSceneToUser()
{
    // Only the yaw is taken, which keeps the screen upright when the camera is tilted. With
    // framing, FlatFraming::Apply resets the look instead.
    if (const auto* camera = Camera::Main(); camera && !_framing)
        _sphereRoot->SetRotation(Euler(0, EulerAngles(camera->GetNode().Rotation()).y));
}

void SceneStage::ReshapeScreen()
{
    _flat->RefreshCurvature();
    OnScreenReshaped.Raise();
}

void SceneStage::SetStereoState(bool isStereo)
{
    if (std::exchange(_isStereo, isStereo) != isStereo)
        OnStereoStateChanged.Raise(isStereo);
}

void SceneStage::UpdateDim(float deltaTime)
{
    _dimElapsed += deltaTime;
    // Eases out: after 0.175 of the 0.35 seconds left is 0.5, squared 0.25, so three quarters of
    // the change is done. Past the end left stays 0 and the level rests at _dimTo.
    const float left = 1 - Clamp01(_dimElapsed / DimSeconds);
    const float level = Lerp(_dimTo, _dimFrom, left * left);
    _sphereMaterial->SetMainColor({level, level, level, 1});
}

} // namespace ViviruZI::Player
