/*
 * Puts the conversation in front of the camera as a screen in the scene, and passes the session's
 * events on to the stage's own listeners. Pictures arrive through OnVideoReady, which only notes
 * them; LateUpdate copies them into a texture of the stage's own, the hold, and starts the two
 * fades on the first copy. When the brightness fade is done, the session is asked to speak its
 * opening line. Whether the session ends or the stage is closed from outside, the way out is the
 * node's destruction, where OnDestroy settles the ending, lets the session go and calls the closed
 * callback last.
 */
#include "AiConversation/Stage/AiConversationStage.h"

#include "AiConversation/AnamSession.h"
#include "AiConversation/LogCategories.h"
#include "AiConversation/Stage/AiConversationStageParts.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"

#include <cmath>

namespace ViviruZI::AiConversation {

using namespace Engine;
using namespace Engine::Time;

namespace {

// The one open stage. Close and OnDestroy clear it only while it still points to their own stage,
// so a stage on its way out cannot clear its successor.
Handle<AiConversationStage> current;

// Eases in and out: 0.25 gives about 0.16, 0.5 stays 0.5, and anything outside 0 to 1 is clamped
// first.
float SmoothStep01(double t)
{
    const float x = std::clamp(static_cast<float>(t), 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

// The longest step, in seconds, by which one frame moves a fade. After a long hitch the fade goes
// on from where it was instead of jumping to its end.
constexpr double MaxFrameStep = 1.0 / 30;

/// The horizontal part of a direction, or the world's forward when it has none worth the name.
Vec3 LevelDirection(Vec3 forward, float threshold)
{
    forward.y = 0;
    // The threshold is compared with the squared length: 0.0001 stands for a length of 0.01.
    // Looking straight up or down leaves next to nothing after the height is dropped, and
    // normalising that would give a useless direction.
    if (glm::dot(forward, forward) < threshold)
        forward = Axis::Forward;
    return Normalized(forward);
}

bool IsTraineeRole(const std::string& role)
{
    return EqualsIgnoreCase(role, "user") || EqualsIgnoreCase(role, "trainee");
}

/// Every value that the band shader reads, as a plain picture has it: the screen, band, veil and scrim each change only
/// what makes them what they are. Left at zero, the picture would be transparent.
void GiveBandDefaults(Material& material)
{
    for (const auto& [name, value] : {std::pair{"_Alpha", 1.0f},
                                      {"_Brightness", 1.0f},
                                      {"_VeilStrength", 0.0f},
                                      {"_VeilFrom", 1.0f},
                                      {"_RampStart", 2.0f},
                                      {"_RampEnd", 3.0f},
                                      {"_RampSteep", 1.0f},
                                      {"_FadeIn", 0.0f},
                                      {"_PictureU0", 0.0f},
                                      {"_PictureUSpan", 1.0f},
                                      {"_TexAlpha", 0.0f},
                                      {"_FogStrength", 0.0f},
                                      {"_CornerRadiusLeft", 0.0f},
                                      {"_CornerRadiusRight", 0.0f},
                                      {"_QuadAspect", 1.0f}})
        material.SetFloat(name, value);
    material.SetTexture("_BlurTex", nullptr);
    material.SetTexture("_PictureTex", nullptr);
}

} // namespace

AiConversationStage::AiConversationStage() : _parts(std::make_unique<Parts>()) {}

// Defined here, where Parts is a complete type, as the deletion by its unique_ptr needs.
AiConversationStage::~AiConversationStage() = default;

AiConversationStage* AiConversationStage::Current()
{
    return current.Get();
}

bool AiConversationStage::IsOpen()
{
    return current && !current->IsDestroyed();
}

AiConversationStage& AiConversationStage::OpenWithSession(std::string sessionToken, int maxDurationSeconds,
                                                          float distanceMetres, Vec2 frameMetres,
                                                          ClosedCallback onClosed, std::string openingLine,
                                                          std::string apiBase)
{
    // With a stage already open, that one is returned and all the arguments are dropped: the new
    // token is not used and the new callback is not called.
    if (IsOpen())
        return *current;
    auto& stage = Node::Create("~AiConversationStage").Add<AiConversationStage>();
    current = stage;
    auto& parts = *stage._parts;
    // The frame and the distance must be set before placing and building, which read them.
    parts.FrameMetres = frameMetres;
    parts.DistanceMetres = distanceMetres;
    parts.OnClosed = std::move(onClosed);
    stage.PlaceInFrontOfCamera();
    stage.BuildScreen();

    auto& session = stage.GetNode().Add<AnamSession>();
    parts.Session = session;
    session.ApiBase = std::move(apiBase);
    session.ConfigureSession(std::move(sessionToken), maxDurationSeconds, std::move(openingLine));
    // The handlers are subscribed before Begin, so that nothing the session raises while starting
    // is missed. They hold a plain reference to the stage, so they must be cleared before it goes;
    // OnDestroy does that.
    auto& events = parts.SessionEvents;
    events += session.VideoReady.Subscribe([&stage](auto texture) { stage.OnVideoReady(std::move(texture)); });
    // A failure and an ordinary end take the same way out; what went wrong is read from the
    // session's flags in OnSessionOver, not from this text.
    events += session.Failed.Subscribe([&stage](const std::string&) { stage.OnSessionOver(); });
    events += session.Ended.Subscribe([&stage] { stage.OnSessionOver(); });
    events += session.Said.Subscribe([&stage](const SpokenLine& line) { stage.Said.Raise(line); });
    events += session.SaidTurn.Subscribe([&stage](const SpokenTurn& turn) {
        stage.NoteSpeech(turn.Role);
        stage.SaidTurn.Raise(turn);
    });
    events +=
        session.Status.Subscribe([&stage](const ConversationStatus& status) { stage.StatusChanged.Raise(status); });
    events += session.ServerEvent.Subscribe([&stage](const ServerNotice& notice) { stage.ServerEvent.Raise(notice); });
    events +=
        session.EndingSettled.Subscribe([&stage](ConversationEnding ending) { stage.EndingSettled.Raise(ending); });
    events += session.AudioMeasured.Subscribe([&stage](const std::string& line) {
        // The last report is kept as well as passed on, so that AudioReport can still give it
        // later.
        stage._parts->AudioReport = line;
        stage.AudioMeasured.Raise(line);
    });
    session.SetVolume(1);
    session.Begin();
    return stage;
}

// A stage without a session: there is no time limit, ShowStill supplies the picture, and
// InjectTurn and InjectServerEvent stand in for the service. The closed callback is called as in a
// real conversation.
AiConversationStage& AiConversationStage::OpenPreview(float distanceMetres, Vec2 frameMetres, ClosedCallback onClosed)
{
    if (IsOpen())
        return *current;
    auto& stage = Node::Create("~AiConversationStage (preview)").Add<AiConversationStage>();
    current = stage;
    stage._parts->FrameMetres = frameMetres;
    stage._parts->DistanceMetres = distanceMetres;
    stage._parts->OnClosed = std::move(onClosed);
    stage.PlaceInFrontOfCamera();
    stage.BuildScreen();
    return stage;
}

AnamSession* AiConversationStage::Session() const
{
    return _parts->Session.Get();
}

std::optional<Duration> AiConversationStage::TimeLeft() const
{
    return _parts->Session ? _parts->Session->TimeLeft() : std::nullopt;
}

ConversationEnding AiConversationStage::Ending() const
{
    return _parts->Ending;
}

bool AiConversationStage::AnswerRefused() const
{
    return _parts->AnswerRefused;
}

bool AiConversationStage::LibraryMissing() const
{
    return _parts->LibraryMissing;
}

bool AiConversationStage::NeverConnected() const
{
    return _parts->NeverConnected;
}

bool AiConversationStage::NetworkBlocked() const
{
    return _parts->NetworkBlocked;
}

const std::string& AiConversationStage::AudioReport() const
{
    return _parts->AudioReport;
}

std::string AiConversationStage::AwayReport() const
{
    if (_parts->AwayTimes == 0)
        return "never away";
    return fmt::format("away {}x, {:.0f} s total", _parts->AwayTimes, ToSeconds(_parts->Away));
}

void AiConversationStage::PlaceInFrontOfCamera()
{
    auto& node = GetNode();
    const Camera* camera = Camera::Main();
    // Without a camera the screen goes straight ahead of the world's origin, and its rotation is
    // left as it is.
    if (!camera) {
        node.SetPosition(Axis::Forward * _parts->DistanceMetres);
        return;
    }
    const Vec3 direction = LevelDirection(camera->GetNode().Forward(), 0.0001f);
    node.SetPosition(camera->GetNode().Position() + direction * _parts->DistanceMetres);
    node.SetRotation(LookRotation(direction, Axis::Up));
}

void AiConversationStage::BuildScreen()
{
    auto& node = GetNode().CreateChild("screen");
    auto material = NewBandMaterial(Layer::Screen);
    if (!material)
        material = Material::Create("Unlit", RenderState::Transparent());
    else {
        material->SetFloat("_VeilStrength", 0);
        material->SetFloat("_RampStart", 2);
        material->SetFloat("_RampEnd", 3);
        material->SetRenderQueue(RenderQueues::Geometry);
    }
    // Black until OnVideoReady puts the hold in its place.
    material->SetMainTexture(Texture::Black());
    material->SetMainColor(Colors::White);
    auto& renderer = node.Add<MeshRenderer>(Primitives::Quad(), material);
    _parts->Screen = {node, &renderer, material};
    // A provisional shape; the first picture with a height brings the real one.
    ApplyAspect(FallbackAspect);
    ApplyVisibility();
}

std::shared_ptr<Material> AiConversationStage::NewBandMaterial(Layer layer)
{
    // The fallback at the end gets neither the defaults nor the keywords, which belong to the band
    // shader.
    if (auto material = Material::Create("ViviruZI/AiConversationBand", RenderState::Transparent())) {
        GiveBandDefaults(*material);
        material->SetKeyword("STAGE_SCREEN", layer == Layer::Screen);
        material->SetKeyword("STAGE_SCRIM", layer == Layer::Scrim);
        return material;
    }
    Log::Warning(Logs::AiConversation,
                 "ViviruZI-AiConversationBand is missing from Resources — the band falls back to one "
                 "flat strength of blur.");
    return Material::Create("AiConversationUnlit", RenderState::Transparent());
}

void AiConversationStage::ApplyAspect(float aspect)
{
    if (aspect <= 0 || !_parts->Screen)
        return;
    const Vec2 frame = _parts->FrameMetres;
    // The largest size of that aspect that fits the frame. In a frame of 1.6 by 1.0, an aspect of
    // 2 is bound by the width and gives 1.6 by 0.8; an aspect of 1.25 is bound by the height and
    // gives 1.25 by 1.0.
    const Vec2 size = frame.y < frame.x / aspect ? Vec2(frame.y * aspect, frame.y) : Vec2(frame.x, frame.x / aspect);
    _parts->Screen.Node->SetLocalScale(Vec3(size.x, size.y, 1));
    if (_parts->Band)
        LayoutSidePanels();
}

void AiConversationStage::OnVideoReady(std::shared_ptr<Texture> texture)
{
    auto& parts = *_parts;
    if (!parts.Screen.Material || !texture)
        return;
    // The session hands over the same texture with each picture it decodes: only another texture is new, and only a
    // new one makes the decoder settle first. The hold copies a picture once; the video's rate is below the display's.
    parts.NewPicture = true;
    if (texture == parts.Source && parts.Hold)
        return;
    parts.Source = texture;
    // The first texture has no hold yet and is not delayed. On a later change the screen keeps
    // showing the last copy until this time has passed.
    if (parts.Hold)
        parts.BlitResumesAt = UnscaledTime() + DecoderSettleSeconds;
    if (!parts.Hold || parts.Hold->Width() != texture->Width() || parts.Hold->Height() != texture->Height()) {
        auto hold = std::make_shared<RenderTexture>(texture->Width(), texture->Height());
        hold->Clear(Colors::Black);
        // The last picture is carried over into the new size, otherwise the screen would go black
        // while the new decoder settles.
        if (parts.Hold)
            hold->Blit(*parts.Hold);
        parts.Hold = hold;
        // The screen shows the hold, not the decoder's texture, so a change of source does not
        // show until LateUpdate copies from it.
        parts.Screen.Material->SetMainTexture(hold);
        parts.Screen.Material->SetMainColor(Colors::White);
        GiveHoldToSideLayers();
    }
    if (texture->Height() > 0)
        ApplyAspect(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
}

void AiConversationStage::ShowStill(std::shared_ptr<Texture> picture)
{
    if (!picture)
        return;
    OnVideoReady(picture);
    if (_parts->Hold) {
        // A still is copied at once, without waiting for LateUpdate, and the flag is taken back so
        // that it is not copied a second time. The fades still start from LateUpdate.
        _parts->Hold->Blit(*picture);
        _parts->NewPicture = false;
        RefreshEdgeStrips();
    }
}

void AiConversationStage::InjectTurn(SpokenTurn turn)
{
    // SaidTurn goes first because the next line moves the strings out of the turn.
    SaidTurn.Raise(turn);
    Said.Raise({std::move(turn.Role), std::move(turn.Text)});
}

void AiConversationStage::InjectServerEvent(ServerNotice notice)
{
    ServerEvent.Raise(std::move(notice));
}

void AiConversationStage::Close()
{
    // Cleared before the node is destroyed, so that IsOpen is false from here on and a new stage
    // can be opened without waiting for this one to go.
    if (current.Get() == this)
        current = {};
    GetNode().Destroy();
}

void AiConversationStage::OnViewRecentred()
{
    PlaceInFrontOfCamera();
    if (_parts->Band)
        LayoutSidePanels();
}

/// The session ended or failed: its ending is taken now, and the stage goes at the end of the frame, not inside the
/// session's own handler.
void AiConversationStage::OnSessionOver()
{
    if (_parts->Session) {
        // Copied because OnDestroy lets go of the session, while the stage's getters go on
        // answering from these fields.
        _parts->Ending = _parts->Session->Ending();
        _parts->AnswerRefused = _parts->Session->AnswerRefused();
        _parts->LibraryMissing = _parts->Session->LibraryMissing();
        _parts->NeverConnected = _parts->Session->NeverConnected();
        _parts->NetworkBlocked = _parts->Session->NetworkBlocked();
    }
    Close();
}

void AiConversationStage::LateUpdate()
{
    auto& parts = *_parts;
    // The clock and the fades run before the check for a picture, so they go on while the video is
    // missing or settling.
    TickTimeLeft();
    StepRoutines();
    if (!parts.Hold || !parts.Source || UnscaledTime() < parts.BlitResumesAt)
        return;
    // The flag is taken only after the wait above, so a picture that came while the decoder
    // settled is still copied afterwards.
    if (std::exchange(parts.NewPicture, false)) {
        parts.Hold->Blit(*parts.Source);
        RefreshEdgeStrips();
    }
    UpdateGlow();
    if (!parts.Showing)
        Reveal();
    // Happens once per stage: the brightness fade, and with it the opening line, does not start
    // again when the source changes.
    if (!std::exchange(parts.PictureShown, true)) {
        parts.Picture = 0;
        ApplyBrightness();
        parts.RevealedAt = UnscaledTime();
        parts.PictureTime = 0;
        StepPicture();
    }
}

void AiConversationStage::Reveal()
{
    auto& parts = *_parts;
    if (parts.Showing)
        return;
    // The side quads come first, since the brightness and the fade reach only quads that already
    // have a material.
    EnsureSideQuads();
    parts.Picture = 0;
    ApplyBrightness();
    parts.Showing = true;
    ApplyVisibility();
    ReportScrim();
    // The quads were made visible just above, but this sets them fully transparent within the same
    // call, so they do not flash up before the fade.
    parts.Fade = 0;
    ApplyFade();
    parts.RevealTime = 0;
    StepReveal();
}

void AiConversationStage::StepRoutines()
{
    // From 0 up to RevealSeconds the fade is running; StepReveal parks the time at RevealSeconds +
    // 1, which ends the calls from here.
    if (_parts->RevealTime >= 0 && _parts->RevealTime < RevealSeconds + 1)
        StepReveal();
    if (_parts->PictureTime >= 0)
        StepPicture();
}

void AiConversationStage::StepReveal()
{
    auto& parts = *_parts;
    // The end is checked before the step, so the last call sets exactly 1 whatever the frame times
    // added up to.
    if (parts.RevealTime >= RevealSeconds) {
        parts.RevealTime = RevealSeconds + 1;
        parts.Fade = 1;
        ApplyFade();
        return;
    }
    parts.RevealTime += std::min<double>(UnscaledDeltaTime(), MaxFrameStep);
    parts.Fade = SmoothStep01(parts.RevealTime / RevealSeconds);
    ApplyFade();
}

void AiConversationStage::StepPicture()
{
    auto& parts = *_parts;
    if (parts.PictureTime >= PictureSeconds) {
        // A negative time means that no brightness fade is running, and StepRoutines skips it.
        parts.PictureTime = -1;
        parts.Picture = 1;
        ApplyBrightness();
        // The persona speaks only once the picture is at full brightness. A preview has no session
        // to ask.
        if (parts.Session)
            parts.Session->SpeakOpeningLine();
        return;
    }
    parts.PictureTime += std::min<double>(UnscaledDeltaTime(), MaxFrameStep);
    parts.Picture = SmoothStep01(parts.PictureTime / PictureSeconds);
    ApplyBrightness();
}

void AiConversationStage::ApplyFade()
{
    auto& parts = *_parts;
    for (const auto* quad : {&parts.Screen, &parts.Band})
        if (quad->Material)
            quad->Material->SetFloat("_Alpha", parts.Fade);
    // The scrim stops at ScrimAlpha when the others are fully opaque: halfway through the fade it
    // has half of that.
    if (parts.ScrimQuad.Material)
        parts.ScrimQuad.Material->SetFloat("_Alpha", parts.Fade * ScrimAlpha);
    HideGlowBehindPicture();
    FadeChanged.Raise(parts.Fade);
}

void AiConversationStage::ApplyBrightness()
{
    auto& parts = *_parts;
    for (const auto* quad : {&parts.Screen, &parts.Band})
        if (quad->Material)
            quad->Material->SetFloat("_Brightness", parts.Picture);
}

void AiConversationStage::TickTimeLeft()
{
    const auto left = TimeLeft();
    // Rounded up, so 59.2 s left counts as 60, and zero is reached only when no time is left.
    // Listeners hear of a change once per whole second but are given the exact time. A limit that
    // appears or goes away counts as a change too.
    const auto whole =
        left ? std::optional(std::chrono::ceil<std::chrono::seconds>(*left)) : std::optional<std::chrono::seconds>();
    if (_parts->LastWholeSecond == whole)
        return;
    _parts->LastWholeSecond = whole;
    TimeLeftChanged.Raise(left);
}

void AiConversationStage::NoteSpeech(const std::string& role)
{
    auto& parts = *_parts;
    // Only the first words that are not the trainee's are timed; the trainee may speak earlier
    // without using up the one log line.
    if (parts.FirstWordLogged || IsTraineeRole(role))
        return;
    parts.FirstWordLogged = true;
    // Zero means that the picture has not begun to show.
    if (parts.RevealedAt > 0)
        Log::Info(Logs::Anam, "first word {:.0f} ms after the picture", (UnscaledTime() - parts.RevealedAt) * 1000);
    else
        Log::Info(Logs::Anam, "first word BEFORE the picture");
}

void AiConversationStage::OnApplicationPause(bool paused)
{
    if (paused == _parts->Paused)
        return;
    _parts->Paused = paused;
    // The app counts as away while it is paused or without focus, so coming back from one does not
    // end the absence while the other lasts.
    NoteAway(paused || _parts->Unfocused, "went to the background");
}

void AiConversationStage::OnApplicationFocus(bool focused)
{
    // The flag is the opposite of the argument, so the two being different means that nothing has
    // changed.
    if (focused != _parts->Unfocused)
        return;
    _parts->Unfocused = !focused;
    NoteAway(_parts->Unfocused || _parts->Paused, "lost focus");
}

void AiConversationStage::NoteAway(bool away, const char* what)
{
    auto& parts = *_parts;
    // Once Close has run, a pause or a change of focus is no longer counted.
    if (current.Get() != this)
        return;
    if (away) {
        // The first cause starts the clock and a second one leaves it alone: focus lost at 10 s,
        // paused at 11, resumed at 20 and focused at 21 is one absence of 11 s.
        if (!parts.AwaySince)
            parts.AwaySince = FromSeconds(RealtimeSinceStartup());
        Log::Info(Logs::Anam, "the app {} — the conversation stays up", what);
        return;
    }
    if (!parts.AwaySince)
        return;
    const Duration gone = FromSeconds(RealtimeSinceStartup()) - *std::exchange(parts.AwaySince, std::nullopt);
    const double seconds = ToSeconds(gone);
    ++parts.AwayTimes;
    parts.Away += gone;
    Log::Info(Logs::Anam, "back after {:.1f} s away — the conversation is still up", seconds);
    ServerEvent.Raise({"background", fmt::format("{:.1f} s away, kept", seconds)});
}

void AiConversationStage::OnDestroy()
{
    auto& parts = *_parts;
    if (current.Get() == this)
        current = {};
    if (parts.Session) {
        // A persona cut off in its goodbye still ended the conversation.
        const auto settled = parts.Session->SettledEnding();
        // TraineeLeft can also mean that no ending was taken yet, so the session is asked again.
        // One that has finished gives its own ending; otherwise the settled one counts, and
        // without that the trainee left.
        if (parts.Ending == ConversationEnding::TraineeLeft)
            parts.Ending = parts.Session->HasFinished() ? parts.Session->Ending()
                                                        : settled.value_or(ConversationEnding::TraineeLeft);
        // Cleared before Leave, so that nothing the session raises while leaving calls back into a
        // stage that is being destroyed.
        parts.SessionEvents.Clear();
        // An ending that the session had settled is not raised again; without one, the listeners
        // hear it from here, before the session leaves.
        if (!settled)
            EndingSettled.Raise(parts.Ending);
        parts.Session->Leave();
        parts.Session = nullptr;
    }
    parts.Screen.Material.reset();
    parts.Source.reset();
    parts.Hold.reset();
    ReleaseSurround();
    // Comes last, when the session and the textures are let go, and is taken out of its field
    // first so that it cannot run twice.
    if (auto onClosed = std::exchange(parts.OnClosed, nullptr))
        onClosed(parts.Ending);
}

} // namespace ViviruZI::AiConversation
