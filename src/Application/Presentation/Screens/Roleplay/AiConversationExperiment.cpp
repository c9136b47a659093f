#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"

#include "AiConversation/AiConversationStage.h"
#include "AiConversation/AnamPreview.h"
#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Roleplay/IRoleplayShell.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayRoomOverlays.h"
#include "Core/Log.h"
#include "Data/Services/IHapticService.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Localization/L.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"
#include "Player/Overlays/Controls/PlayerOverlayVR.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Player/Overlays/Score/ScorePanelVR.h"
#include "Utils/DeviceDetect.h"
#include "Utils/LocalPrefs.h"

#include <cmath>

namespace ViviruZI::Application {

using AiConversation::AiConversationStage;
using AiConversation::ConversationEnding;
namespace Geometry = Player::FlatSceneGeometry;

namespace {

/// The one room. Every guard below protects it.
struct Room {
    std::shared_ptr<IRoleplayShell> RegisteredShell;
    std::string ApiBase;
    bool ShowServerEvents = false;

    bool Opening = false;
    std::shared_ptr<IRoleplayShell> App;
    std::unique_ptr<RoleplayIntroduction> Intro;
    Subscriptions IntroEvents;
    AiConversationExperiment::Callback OnIntroStart;
    AiConversationExperiment::Callback OnIntroLeave;
    Engine::Handle<AiConversationStage> Stage;
    AiConversationExperiment::EndedCallback OnRoleplayEnded;
    AiConversationExperiment::EndedCallback OnEndingSettled;
    Subscription StageEnding;
    bool ScreenSuspended = false;
    bool RoomHeld = false;
    bool ResumeWhenRoomLeft = false;
    Engine::Handle<Player::PlayerOverlayVR> Nadir;
    Subscription NadirClose;
    bool ViewportFitSet = false;
    std::shared_ptr<Engine::Texture> Preview;
    std::unique_ptr<RoleplayRoomOverlays> Overlays;
    /// Why the last conversation ended, above the verdict while the room is held.
    std::unique_ptr<Player::OverlayDocument> EndNotice;
    /// Set while the closing step calls the end callback: a leave asked for then is carried out once the room is
    /// held, since the hold is only set after the callback.
    bool Restoring = false;
    bool LeaveRequested = false;
    /// A notice for the card asked for while the menu was still fading out, shown once the card stands.
    std::optional<std::pair<std::string, bool>> PendingNotice;
};

Room& TheRoom()
{
    static Room room;
    return room;
}

bool IsVR()
{
    return Utils::DeviceDetect::IsVR();
}

bool WantsPassthrough()
{
    return IsVR() && Utils::LocalPrefs::Variables::PassthroughIsActive.Get();
}

void FitFrameToViewport()
{
    auto& room = TheRoom();
    const auto* camera = Engine::Camera::Main();
    if (IsVR() || !camera) {
        AiConversationStage::FitBandToViewport(0);
        return;
    }
    Geometry::SetViewportFit(camera->FieldOfView(), camera->Aspect());
    AiConversationStage::FitBandToViewport(camera->Aspect());
    room.ViewportFitSet = true;
}

float ScaleFor(float distance)
{
    const auto* camera = Engine::Camera::Main();
    const Engine::Vec2 size = Geometry::WorldSize(distance);
    if (IsVR() || !camera || size.x <= 0 || size.y <= 0)
        return AiConversationExperiment::ScreenScale;
    const float height = 2 * distance * std::tan(camera->FieldOfView() / 2 * Engine::DegreesToRadians);
    const float width = height * camera->Aspect();
    const float picture = std::min(size.x, size.y * 1.5f);
    const float factor = AiConversationStage::CompositionWidthFactor();
    return std::min(width / (picture * factor), height / (picture / 1.5f));
}

void ReportConversationAudio(const AiConversationStage* stage)
{
    if (!stage || stage->AudioReport().empty())
        return;
    const auto& info = Engine::Device::Current().Info();
    Log::Error(Logs::Anam, "reason=roleplay-audio {} | {} | {} / {}", stage->AudioReport(), stage->AwayReport(),
               info.Model, info.OperatingSystem);
}

void DestroyIntroduction()
{
    auto& room = TheRoom();
    room.OnIntroStart = nullptr;
    room.OnIntroLeave = nullptr;
    room.IntroEvents.Clear();
    room.Intro.reset();
}

void Restore(ConversationEnding ending);

void LeaveIntroduction()
{
    auto& room = TheRoom();
    if (!room.Intro)
        return;
    auto onLeave = std::exchange(room.OnIntroLeave, nullptr);
    DestroyIntroduction();
    Restore(ConversationEnding::TraineeLeft);
    if (onLeave)
        onLeave();
}

void BuildNadirMenu(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics)
{
    auto& room = TheRoom();
    if (room.Nadir)
        return;
    auto& host = Engine::Node::Create("AiConversationNadir_Host");
    if (const auto* camera = Engine::Camera::Main())
        host.SetPosition(camera->GetNode().Position());
    auto& nadir = host.Add<Player::PlayerOverlayVR>();
    room.Nadir = nadir;
    nadir.Init({.MutedBgColor =
                    settings ? settings->SecondaryColor.DefaultColor : Engine::Color{1, 0.92156863f, 0.015686275f, 1},
                .StartStereoEnabled = true,
                .Haptics = haptics,
                .CloseOnly = true});
    room.NadirClose = nadir.OnClose.Subscribe([haptics] {
        if (haptics)
            haptics->PlayLight();
        if (auto* stage = AiConversationStage::Current())
            stage->Close();
        else
            LeaveIntroduction();
    });
}

std::string EndingText(ConversationEnding ending)
{
    switch (ending) {
    case ConversationEnding::PersonaEnded: return L::Roleplay_Message_EndedPersonaEnded();
    case ConversationEnding::TimeUp: return L::Roleplay_Message_EndedTimeUp();
    case ConversationEnding::SilenceTimeout: return L::Roleplay_Message_EndedSilence();
    case ConversationEnding::ConnectionLost: return L::Roleplay_Message_EndedConnectionLost();
    default: return L::Roleplay_Message_EndedTraineeLeft();
    }
}

/// A pill above the verdict card: at the top of a flat screen, and in a headset just above the card, which stands
/// level in front of the trainee.
void ShowEndNotice(ConversationEnding ending)
{
    using Player::ScorePanelVR;
    constexpr float Width = ScorePanelVR::CardWidth, Height = 96, Gap = 24;
    auto& room = TheRoom();
    room.EndNotice = std::make_unique<Player::OverlayDocument>(
        "[roleplay] Why it ended",
        IsVR() ? Toolkit::PanelSettings::World(ScorePanelVR::PixelsPerUnit, Engine::Vec2(Width, Height))
               : Player::OverlayDocument::FlatSettings(),
        Player::OverlayOrder::ScoreCard + 1);
    const auto root = room.EndNotice->Root();
    root->SetPickable(false);
    root->Style().Parse(IsVR() ? fmt::format("width: {}px; height: {}px", Width, Height)
                               : std::string("width: 100%; height: 100%"));
    const auto pill =
        root->Add<Toolkit::Element>()
            .WithName("roleplay-ended")
            .Unpickable()
            .WithStyle("position: absolute; left: 0; right: 0; top: 0; align-items: center; padding-top: 10px");
    // On a flat screen it has to fit above the card of a phone held sideways.
    pill->Add<Toolkit::Label>(EndingText(ending))
        .WithName("roleplay-ended-text")
        .Unpickable()
        .WithStyle(IsVR() ? "padding: 14px 32px; border-radius: 32px; font-size: 26px"
                          : "padding: 8px 24px; border-radius: 22px; font-size: 20px")
        .WithStyle("background-color: rgba(20, 21, 24, 0.86); color: #ffffff; font-weight: 600; text-align: center");
    Log::Info(Logs::Roleplay, "the room says why the conversation ended: {}", AiConversation::NameOf(ending));
    auto* node = room.EndNotice->GetNode();
    if (!IsVR() || !node)
        return;
    pill->Style().SetPaddingTop(0);
    const auto* camera = Engine::Camera::Main();
    const Engine::Vec3 gaze = camera ? camera->GetNode().Forward() : Engine::Axis::Forward;
    const float level = std::hypot(gaze.x, gaze.z);
    const Engine::Vec3 direction = level < 0.03f ? Engine::Axis::Forward : Engine::Vec3(gaze.x, 0, gaze.z) / level;
    const Engine::Vec3 head = camera ? camera->GetNode().Position() : Engine::Vec3{0, 1.5f, 0};
    const float above =
        (ScorePanelVR::CardHeight / 2 + Gap + Height / 2) / ScorePanelVR::PixelsPerUnit * ScorePanelVR::PanelScale;
    node->SetPosition(head + direction * ScorePanelVR::PanelDistance + Engine::Axis::Up * above);
    node->SetRotation(Engine::LookRotation(direction));
    node->SetLocalScale(ScorePanelVR::PanelScale);
}

void RemoveOverlays()
{
    auto& room = TheRoom();
    if (room.Overlays)
        room.Overlays->Note("conversation", "ended, waiting for the judge");
    room.Overlays.reset();
}

/// The stage's closing callback, called once from its teardown, and the last step of leaving the introduction.
void Restore(ConversationEnding ending)
{
    auto& room = TheRoom();
    room.Opening = false;
    const bool resume = std::exchange(room.ScreenSuspended, false);
    auto onEnded = std::exchange(room.OnRoleplayEnded, nullptr);
    const bool hadEndCallback = static_cast<bool>(onEnded);
    room.OnEndingSettled = nullptr;
    room.StageEnding.Reset();
    DestroyIntroduction();
    room.LeaveRequested = false;
    if (onEnded) {
        room.Restoring = true;
        try {
            onEnded(AiConversationExperiment::ToEndReason(ending));
        } catch (const std::exception& error) {
            Log::Error(Logs::Roleplay, "the end of the conversation could not be reported: {}", error.what());
            room.LeaveRequested = true;
        }
        room.Restoring = false;
    }
    ReportConversationAudio(room.Stage.Get());
    room.Stage = {};
    room.Preview.reset();
    RemoveOverlays();
    if (std::exchange(room.ViewportFitSet, false))
        Geometry::ClearViewportFit();
    if (room.Nadir) {
        room.NadirClose.Reset();
        room.Nadir->Dispose();
        room.Nadir = {};
    }
    if (hadEndCallback && room.App) {
        room.RoomHeld = true;
        room.ResumeWhenRoomLeft = resume;
        ShowEndNotice(ending);
        if (std::exchange(room.LeaveRequested, false))
            AiConversationExperiment::LeaveRoom();
        return;
    }
    room.LeaveRequested = false;
    if (const auto app = std::exchange(room.App, nullptr)) {
        app->RestoreOrientation([app, resume] {
            app->ExitPlayerMode(AiConversationExperiment::MenuFadeSeconds);
            if (resume)
                app->ResumeCurrentScreen();
            app->FinishLandscapeEntry();
        });
    }
}

void EnterFromMenu(IRoleplayShell::Continuation behindTheCover)
{
    const auto app = TheRoom().App;
    if (!app) {
        behindTheCover();
        return;
    }
    app->EnsureMicrophone([app, behindTheCover = std::move(behindTheCover)] {
        if (Utils::DeviceDetect::IsSmartphone())
            app->PrepareLandscape(behindTheCover);
        else
            app->FadeMenuOut(AiConversationExperiment::MenuFadeSeconds, behindTheCover);
    });
}

void EnterTheRoom(bool passthrough)
{
    auto& room = TheRoom();
    if (!room.App)
        return;
    room.App->SuspendCurrentScreen();
    room.ScreenSuspended = true;
    room.App->EnterPlayerMode(passthrough);
}

/// Where the stage stands and how large its picture may be.
std::pair<float, Engine::Vec2> StagePlace()
{
    FitFrameToViewport();
    const float distance = Geometry::Distance(AiConversationExperiment::PlayerSphereRadius);
    const Engine::Vec2 size = Geometry::WorldSize(distance);
    const float scale = ScaleFor(distance);
    return {distance, size * scale};
}

void SurroundStage(AiConversationStage& stage, const AppConfig::RuntimeSettings* settings,
                   std::shared_ptr<IHapticService> haptics, bool passthrough)
{
    auto& room = TheRoom();
    stage.SetAmbilight(IsVR() && !passthrough);
    stage.SetScrim(passthrough);
    room.Overlays = std::make_unique<RoleplayRoomOverlays>(stage, IsVR(), room.App);
    if (IsVR())
        BuildNadirMenu(settings, haptics);
    else
        room.Overlays->BuildCloseButton(haptics);
    if (!IsVR())
        room.Overlays->ListenForEcho();
    if (room.App)
        room.Overlays->BuildTranscript(room.ShowServerEvents);
    else
        Log::Warning(Logs::Anam, "no application around the room — the transcript and the clock are skipped");
    room.Overlays->BuildStartingNotice();
    stage.Reveal();
}

void OpenStageInTheRoom(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                        bool passthrough, std::string sessionToken, int maxDurationSeconds, std::string openingLine)
{
    auto& room = TheRoom();
    room.EndNotice.reset();
    const auto [distance, frame] = StagePlace();
    auto& stage = AiConversationStage::OpenWithSession(std::move(sessionToken), maxDurationSeconds, distance, frame,
                                                       &Restore, std::move(openingLine), room.ApiBase);
    room.Stage = stage;
    room.StageEnding = stage.EndingSettled.Subscribe([](ConversationEnding ending) {
        if (const auto onSettled = TheRoom().OnEndingSettled)
            onSettled(AiConversationExperiment::ToEndReason(ending));
    });
    SurroundStage(stage, settings, std::move(haptics), passthrough);
    if (room.App)
        room.App->FinishLandscapeEntry();
}

void PreviewBehindTheFade(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                          bool passthrough)
{
    auto& room = TheRoom();
    room.Opening = false;
    if (room.App)
        room.App->EnterPlayerMode(passthrough);
    const auto [distance, frame] = StagePlace();
    auto& stage = AiConversationStage::OpenPreview(distance, frame, &Restore);
    room.Stage = stage;
    SurroundStage(stage, settings, std::move(haptics), passthrough);
    room.Preview = AiConversation::AnamPreview::CreatePicture();
    stage.ShowStill(room.Preview);
    int index = 0;
    for (const auto& [role, text] : AiConversation::AnamPreview::SampleTurns())
        stage.InjectTurn({fmt::format("preview-{}", index++), role, text});
    for (const auto& [kind, detail] : {std::pair{"sessionReady", ""},
                                       {"userSpeechStarted", ""},
                                       {"userSpeechEnded", ""},
                                       {"directorNoteCueApplied", "cue_tag=angry"},
                                       {"toolCallStarted", "tool_name=end_conversation"},
                                       {"clientToolEvent", "event_name=end_conversation"},
                                       {"(dry run)", "no session - these are samples"}})
        stage.InjectServerEvent({kind, detail});
    if (room.App)
        room.App->FinishLandscapeEntry();
}

} // namespace

void AiConversationExperiment::SetShell(std::shared_ptr<IRoleplayShell> shell)
{
    TheRoom().RegisteredShell = std::move(shell);
}

void AiConversationExperiment::SetApiBase(std::string apiBase)
{
    TheRoom().ApiBase = std::move(apiBase);
}

void AiConversationExperiment::SetShowServerEvents(bool show)
{
    TheRoom().ShowServerEvents = show;
}

bool AiConversationExperiment::OpenRoleplay(const AppConfig::RuntimeSettings* settings,
                                            std::shared_ptr<IHapticService> haptics, std::string sessionToken,
                                            int maxDurationSeconds, EndedCallback onEnded, std::string openingLine,
                                            EndedCallback onSettled)
{
    auto& room = TheRoom();
    if (sessionToken.empty() || room.Opening || IsOpen())
        return false;
    room.App = room.RegisteredShell;
    const bool passthrough = WantsPassthrough();
    room.OnRoleplayEnded = std::move(onEnded);
    room.OnEndingSettled = std::move(onSettled);
    if (room.RoomHeld) {
        room.ScreenSuspended = room.ResumeWhenRoomLeft;
        OpenStageInTheRoom(settings, std::move(haptics), passthrough, std::move(sessionToken), maxDurationSeconds,
                           std::move(openingLine));
        return true;
    }
    room.Opening = true;
    EnterFromMenu([settings, haptics, passthrough, sessionToken, maxDurationSeconds, openingLine] {
        TheRoom().Opening = false;
        EnterTheRoom(passthrough);
        OpenStageInTheRoom(settings, haptics, passthrough, sessionToken, maxDurationSeconds, openingLine);
    });
    return true;
}

bool AiConversationExperiment::EnterIntroduction(const AppConfig::RuntimeSettings* settings,
                                                 std::shared_ptr<IHapticService> haptics,
                                                 const RoleplayIntroPanel::Data* data, Callback onStart,
                                                 Callback onLeave)
{
    auto& room = TheRoom();
    if (!data || room.Opening || room.Intro || IsOpen())
        return false;
    room.App = room.RegisteredShell;
    const bool passthrough = WantsPassthrough();
    room.OnIntroStart = std::move(onStart);
    room.OnIntroLeave = std::move(onLeave);
    room.PendingNotice.reset();
    room.Opening = true;
    EnterFromMenu([settings, haptics, passthrough, data = *data] {
        auto& room = TheRoom();
        room.Opening = false;
        EnterTheRoom(passthrough);
        room.Intro = std::make_unique<RoleplayIntroduction>(data, haptics, IsVR(), passthrough);
        room.IntroEvents += room.Intro->Panel().Started.Subscribe([] {
            if (auto start = TheRoom().OnIntroStart)
                start();
        });
        room.IntroEvents += room.Intro->Panel().Closed.Subscribe([] { LeaveIntroduction(); });
        if (auto notice = std::exchange(room.PendingNotice, std::nullopt))
            room.Intro->Panel().SetNotice(notice->first, notice->second);
        if (IsVR())
            BuildNadirMenu(settings, haptics);
        if (room.App)
            room.App->FinishLandscapeEntry();
    });
    return true;
}

bool AiConversationExperiment::OpenRoleplayInRoom(const AppConfig::RuntimeSettings* settings,
                                                  std::shared_ptr<IHapticService> haptics, std::string sessionToken,
                                                  int maxDurationSeconds, EndedCallback onEnded,
                                                  std::string openingLine, EndedCallback onSettled)
{
    auto& room = TheRoom();
    if (sessionToken.empty() || IsOpen())
        return false;
    DestroyIntroduction();
    room.OnRoleplayEnded = std::move(onEnded);
    room.OnEndingSettled = std::move(onSettled);
    OpenStageInTheRoom(settings, std::move(haptics), WantsPassthrough(), std::move(sessionToken), maxDurationSeconds,
                       std::move(openingLine));
    return true;
}

void AiConversationExperiment::IntroductionBusy()
{
    if (auto& intro = TheRoom().Intro)
        intro->Panel().SetBusy(true);
}

void AiConversationExperiment::IntroductionFailed(const std::string& message, bool canRetry)
{
    auto& room = TheRoom();
    if (room.Intro)
        room.Intro->Panel().SetNotice(message, canRetry);
    else if (room.Opening && room.OnIntroLeave)
        room.PendingNotice.emplace(message, canRetry);
}

bool AiConversationExperiment::IntroductionUp()
{
    return TheRoom().Intro != nullptr;
}

bool AiConversationExperiment::Busy()
{
    return TheRoom().Opening || IntroductionUp() || IsOpen();
}

bool AiConversationExperiment::RoomHeld()
{
    return TheRoom().RoomHeld;
}

bool AiConversationExperiment::IsOpen()
{
    return AiConversationStage::IsOpen();
}

void AiConversationExperiment::LeaveRoom()
{
    auto& room = TheRoom();
    if (!room.RoomHeld) {
        if (room.Restoring)
            room.LeaveRequested = true;
        return;
    }
    room.RoomHeld = false;
    room.EndNotice.reset();
    const bool resume = std::exchange(room.ResumeWhenRoomLeft, false);
    const auto app = std::exchange(room.App, nullptr);
    if (!app)
        return;
    app->RestoreOrientation([app, resume] {
        app->ExitPlayerMode(MenuFadeSeconds);
        if (resume)
            app->ResumeCurrentScreen();
        app->FinishLandscapeEntry();
    });
}

void AiConversationExperiment::OnViewRecentred()
{
    if (auto& intro = TheRoom().Intro)
        intro->Place();
}

void AiConversationExperiment::Note(const std::string& what, const std::string& detail)
{
    if (auto& overlays = TheRoom().Overlays)
        overlays->Note(what, detail);
}

void AiConversationExperiment::TogglePreview(const AppConfig::RuntimeSettings* settings,
                                             std::shared_ptr<IHapticService> haptics)
{
    auto& room = TheRoom();
    if (room.Opening)
        return;
    if (auto* stage = AiConversationStage::Current()) {
        stage->Close();
        return;
    }
    room.App = room.RegisteredShell;
    const bool passthrough = WantsPassthrough();
    room.Opening = true;
    EnterFromMenu([settings, haptics, passthrough] { PreviewBehindTheFade(settings, haptics, passthrough); });
}

RoleplayEndReason AiConversationExperiment::ToEndReason(ConversationEnding ending)
{
    switch (ending) {
    case ConversationEnding::PersonaEnded: return RoleplayEndReason::PersonaEnded;
    case ConversationEnding::TimeUp: return RoleplayEndReason::TimeUp;
    case ConversationEnding::SilenceTimeout: return RoleplayEndReason::SilenceTimeout;
    case ConversationEnding::ConnectionLost: return RoleplayEndReason::ConnectionLost;
    default: return RoleplayEndReason::TraineeLeft;
    }
}

} // namespace ViviruZI::Application
