/*
 * Takes a trainee from the menu into a room, through an optional introduction and a conversation,
 * and back out. `_phase` carries the state: Opening while the menu gives way, then Introduction or
 * Conversation, Closing while the end is reported, and Held when the room stays up for what
 * follows. Whether a conversation runs is asked of the stage itself and not of the phase. The
 * stage's teardown and leaving the introduction both end in Restore, which either holds the room
 * or gives the menu back. Steps that may come late hold the room weakly.
 */
#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"

#include "AiConversation/Stage/AiConversationStage.h"
#include "AiConversation/Stage/AnamPreview.h"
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

bool IsVR()
{
    return Utils::DeviceDetect::IsVR();
}

bool WantsPassthrough()
{
    return IsVR() && Utils::LocalPrefs::Variables::PassthroughIsActive.Get();
}

/// Whether a fit of the flat-scene geometry to the viewport was set.
bool FitFrameToViewport()
{
    const auto* camera = Engine::Camera::Main();
    if (IsVR() || !camera) {
        // Zero takes back a band fit, so that one from an earlier flat view does not linger.
        AiConversationStage::FitBandToViewport(0);
        return false;
    }
    Geometry::SetViewportFit(camera->FieldOfView(), camera->Aspect());
    AiConversationStage::FitBandToViewport(camera->Aspect());
    return true;
}

// Finds the largest scale at which the composition still fits the view in both directions. For a
// world size of 3 by 2, a view of 6 by 4 and a width factor of 1.5, the width allows 6 / 4.5 =
// 1.33 and the height 4 / 2 = 2, so the result is 1.33. A headset, a missing camera or an empty
// size gets the fixed scale.
float ScaleFor(float distance)
{
    const auto* camera = Engine::Camera::Main();
    const Engine::Vec2 size = Geometry::WorldSize(distance);
    if (IsVR() || !camera || size.x <= 0 || size.y <= 0)
        return AiConversationExperiment::ScreenScale;
    // The height that the camera sees at this distance: 2 units away with a field of view of 90
    // degrees, it is 4.
    const float height = 2 * distance * std::tan(camera->FieldOfView() / 2 * Engine::DegreesToRadians);
    const float width = height * camera->Aspect();
    // The picture is taken as 3:2, so a wider frame counts only as far as its height allows: 4 by
    // 2 counts as 3 wide.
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

// Picks the most telling cause first. A missing library or a refused answer outranks whatever
// ending was given, whereas a blocked network matters only for a lost connection: with TimeUp the
// text stays that of TimeUp.
std::string EndingText(ConversationEnding ending, const AiConversationExperiment::CallFailure& failure)
{
    // An incomplete installation fails every call the same way: trying again cannot help, reinstalling can.
    if (failure.LibraryMissing)
        return L::Roleplay_Message_EndedLibraryMissing();
    if (failure.AnswerRefused)
        return L::Roleplay_Message_EndedAnswerRefused();
    // Most often the network lets no call through; the trainee can try another, and whoever runs it can open it.
    if (ending == ConversationEnding::ConnectionLost && failure.NetworkBlocked)
        return L::Roleplay_Message_EndedNeverConnected();
    switch (ending) {
    case ConversationEnding::PersonaEnded: return L::Roleplay_Message_EndedPersonaEnded();
    case ConversationEnding::TimeUp: return L::Roleplay_Message_EndedTimeUp();
    case ConversationEnding::SilenceTimeout: return L::Roleplay_Message_EndedSilence();
    case ConversationEnding::ConnectionLost: return L::Roleplay_Message_EndedConnectionLost();
    default: return L::Roleplay_Message_EndedTraineeLeft();
    }
}

} // namespace

AiConversationExperiment::AiConversationExperiment(std::shared_ptr<IRoleplayShell> shell, std::string apiBase)
    : _shell(std::move(shell)), _apiBase(std::move(apiBase))
{
}

AiConversationExperiment::~AiConversationExperiment()
{
    // The subscription goes first, because its handler captures `this` and must not run while the
    // overlay is being disposed of.
    _nadirClose.Reset();
    if (_nadir)
        _nadir->Dispose();
}

void AiConversationExperiment::SetShowServerEvents(bool show)
{
    _showServerEvents = show;
}

// True means that the request was accepted, not that the conversation is up: the way in from the
// menu may still be under way. A refusal returns before the callbacks are touched, so those of a
// running conversation stay in place.
bool AiConversationExperiment::OpenRoleplay(const AppConfig::RuntimeSettings* settings,
                                            std::shared_ptr<IHapticService> haptics, std::string sessionToken,
                                            int maxDurationSeconds, EndedCallback onEnded, std::string openingLine,
                                            EndedCallback onSettled)
{
    if (sessionToken.empty() || _phase == Phase::Opening || IsOpen())
        return false;
    const bool passthrough = WantsPassthrough();
    _onRoleplayEnded = std::move(onEnded);
    _onEndingSettled = std::move(onSettled);
    // A held room has already taken the menu's place, so the stage opens at once. The phase stays
    // Held during this conversation, which lets LeaveRoom give the menu back while it still runs.
    if (_phase == Phase::Held) {
        OpenStageInTheRoom(settings, std::move(haptics), passthrough, std::move(sessionToken), maxDurationSeconds,
                           std::move(openingLine));
        return true;
    }
    _phase = Phase::Opening;
    EnterFromMenu([settings, haptics, passthrough, sessionToken, maxDurationSeconds,
                   openingLine](AiConversationExperiment& room) {
        room._phase = Phase::Conversation;
        room.EnterTheRoom(passthrough);
        room.OpenStageInTheRoom(settings, haptics, passthrough, sessionToken, maxDurationSeconds, openingLine);
    });
    return true;
}

bool AiConversationExperiment::EnterIntroduction(const AppConfig::RuntimeSettings* settings,
                                                 std::shared_ptr<IHapticService> haptics,
                                                 const RoleplayIntroPanel::Data* data, Callback onStart,
                                                 Callback onLeave)
{
    // The introduction can't be entered twice, nor over an open conversation.
    if (!data || _phase == Phase::Opening || _intro || IsOpen())
        return false;
    const bool passthrough = WantsPassthrough();
    _onIntroStart = std::move(onStart);
    _onIntroLeave = std::move(onLeave);
    // A notice left from an earlier opening must not turn up on this card.
    _pendingNotice.reset();
    _phase = Phase::Opening;
    // The data is copied into the step, because the caller's pointer need not outlive the fade.
    EnterFromMenu([settings, haptics, passthrough, data = *data](AiConversationExperiment& room) {
        room._phase = Phase::Introduction;
        room.EnterTheRoom(passthrough);
        room.BuildIntroduction(settings, haptics, data, passthrough);
        if (room._shell)
            room._shell->FinishLandscapeEntry();
    });
    return true;
}

bool AiConversationExperiment::OpenRoleplayInRoom(const AppConfig::RuntimeSettings* settings,
                                                  std::shared_ptr<IHapticService> haptics, std::string sessionToken,
                                                  int maxDurationSeconds, EndedCallback onEnded,
                                                  std::string openingLine, EndedCallback onSettled)
{
    if (sessionToken.empty() || IsOpen())
        return false;
    // Clears the card's callbacks along with the card, so neither can fire once the conversation
    // takes over.
    DestroyIntroduction();
    _onRoleplayEnded = std::move(onEnded);
    _onEndingSettled = std::move(onSettled);
    // A card left while its start was on the way has given the menu back: the stage then has no room to hold.
    if (_phase == Phase::Introduction)
        _phase = Phase::Conversation;
    OpenStageInTheRoom(settings, std::move(haptics), WantsPassthrough(), std::move(sessionToken), maxDurationSeconds,
                       std::move(openingLine));
    return true;
}

void AiConversationExperiment::IntroductionBusy()
{
    if (_intro)
        _intro->Panel().SetBusy(true);
}

// A failure can arrive before the card is built. It is then kept, and BuildIntroduction shows it.
// The leave callback tells such an opening from that of a conversation, which has no card to show
// a notice on.
void AiConversationExperiment::IntroductionFailed(const std::string& message, bool canRetry)
{
    if (_intro)
        _intro->Panel().SetNotice(message, canRetry);
    else if (_phase == Phase::Opening && _onIntroLeave)
        _pendingNotice.emplace(message, canRetry);
}

bool AiConversationExperiment::IntroductionUp() const
{
    return _intro != nullptr;
}

bool AiConversationExperiment::Busy() const
{
    return _phase == Phase::Opening || IntroductionUp() || IsOpen();
}

bool AiConversationExperiment::RoomHeld() const
{
    return _phase == Phase::Held;
}

bool AiConversationExperiment::IsOpen() const
{
    return AiConversationStage::IsOpen();
}

// Answers from the failure recorded at the last Restore. It is filled in before the end is
// reported, so the ended callback can already ask.
bool AiConversationExperiment::CallNeverStarted() const
{
    return _lastFailure.LibraryMissing || _lastFailure.NeverConnected;
}

bool AiConversationExperiment::CallBlocked() const
{
    return _lastFailure.NetworkBlocked;
}

void AiConversationExperiment::LeaveRoom()
{
    // Called from within the ended callback, this only notes the wish: Restore is still taking the
    // stage apart and gives the menu back when it is done. In phases other than Closing and Held
    // nothing happens.
    if (_phase == Phase::Closing) {
        _phase = Phase::ClosingToLeave;
        return;
    }
    if (_phase == Phase::Held)
        GiveTheMenuBack();
}

void AiConversationExperiment::OnViewRecentred()
{
    if (_intro)
        _intro->Place();
}

void AiConversationExperiment::Note(const std::string& what, const std::string& detail)
{
    if (_overlays)
        _overlays->Note(what, detail);
}

void AiConversationExperiment::TogglePreview(const AppConfig::RuntimeSettings* settings,
                                             std::shared_ptr<IHapticService> haptics)
{
    if (_phase == Phase::Opening)
        return;
    // An open stage is closed whether it is a preview or a real conversation.
    if (auto* stage = AiConversationStage::Current()) {
        stage->Close();
        return;
    }
    const bool passthrough = WantsPassthrough();
    _phase = Phase::Opening;
    EnterFromMenu([settings, haptics, passthrough](AiConversationExperiment& room) {
        room.OpenPreviewInTheRoom(settings, haptics, passthrough);
    });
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

// Gets the menu out of the way and then runs the given step. Without a shell there is no menu, so
// the step runs at once, before this returns; callers therefore set the phase to Opening
// beforehand.
void AiConversationExperiment::EnterFromMenu(std::function<void(AiConversationExperiment&)> behindTheCover)
{
    if (!_shell) {
        behindTheCover(*this);
        return;
    }
    // The weak pointer lets a room that was dropped during the fade simply not open. It requires
    // the room to be owned by a shared pointer, as otherwise the lock finds nothing and the step
    // never runs.
    IRoleplayShell::Continuation next = [weak = weak_from_this(), behindTheCover = std::move(behindTheCover)] {
        if (const auto room = weak.lock())
            behindTheCover(*room);
    };
    _shell->EnsureMicrophone([shell = _shell, next = std::move(next)] {
        // The shell is captured by the step itself, so this part needs nothing from the room. A
        // smartphone is prepared for landscape; other devices fade the menu out.
        if (Utils::DeviceDetect::IsSmartphone())
            shell->PrepareLandscape(next);
        else
            shell->FadeMenuOut(MenuFadeSeconds, next);
    });
}

void AiConversationExperiment::EnterTheRoom(bool passthrough)
{
    if (!_shell)
        return;
    _shell->SuspendCurrentScreen();
    // Remembered so that GiveTheMenuBack resumes the screen only if it was suspended here. The
    // preview does not come this way and leaves the flag down.
    _screenSuspended = true;
    _shell->EnterPlayerMode(passthrough);
}

void AiConversationExperiment::BuildIntroduction(const AppConfig::RuntimeSettings* settings,
                                                 std::shared_ptr<IHapticService> haptics,
                                                 const RoleplayIntroPanel::Data& data, bool passthrough)
{
    _intro = std::make_unique<RoleplayIntroduction>(data, haptics, IsVR(), passthrough);
    _introEvents += _intro->Panel().Started.Subscribe([this] {
        // Called through a copy, because starting may lead to OpenRoleplayInRoom, which empties
        // the member while the function would still be running.
        if (auto start = _onIntroStart)
            start();
    });
    _introEvents += _intro->Panel().Closed.Subscribe([this] { LeaveIntroduction(); });
    if (auto notice = std::exchange(_pendingNotice, std::nullopt))
        _intro->Panel().SetNotice(notice->first, notice->second);
    if (IsVR())
        BuildNadirMenu(settings, std::move(haptics));
}

void AiConversationExperiment::DestroyIntroduction()
{
    _onIntroStart = nullptr;
    _onIntroLeave = nullptr;
    _introEvents.Clear();
    _intro.reset();
}

void AiConversationExperiment::LeaveIntroduction()
{
    if (!_intro)
        return;
    // Taken out first, because DestroyIntroduction empties it. It is called last, when the room
    // has been cleared and the phase is Idle again.
    auto onLeave = std::exchange(_onIntroLeave, nullptr);
    DestroyIntroduction();
    Restore(ConversationEnding::TraineeLeft);
    if (onLeave)
        onLeave();
}

void AiConversationExperiment::BuildNadirMenu(const AppConfig::RuntimeSettings* settings,
                                              std::shared_ptr<IHapticService> haptics)
{
    // The menu built for the introduction stays for the conversation that follows it. Restore
    // disposes of it, so a later conversation in a held room builds a new one.
    if (_nadir)
        return;
    auto& host = Engine::Node::Create("AiConversationNadir_Host");
    if (const auto* camera = Engine::Camera::Main())
        host.SetPosition(camera->GetNode().Position());
    auto& nadir = host.Add<Player::PlayerOverlayVR>();
    _nadir = nadir;
    nadir.Init({.MutedBgColor =
                    settings ? settings->SecondaryColor.DefaultColor : Engine::Color{1, 0.92156863f, 0.015686275f, 1},
                .StartStereoEnabled = true,
                .Haptics = haptics,
                .CloseOnly = true});
    _nadirClose = nadir.OnClose.Subscribe([this, haptics] {
        if (haptics)
            haptics->PlayLight();
        // One button serves both stages of the visit: it closes the conversation if one is open,
        // and otherwise leaves the introduction.
        if (auto* stage = AiConversationStage::Current())
            stage->Close();
        else
            LeaveIntroduction();
    });
}

/// Where the stage stands and how large its picture may be.
std::pair<float, Engine::Vec2> AiConversationExperiment::StagePlace()
{
    // Set before the distance and size are asked for, so that both are taken with the fit in
    // place. The flag is only ever raised here, and Restore lowers it when it clears the fit.
    if (FitFrameToViewport())
        _viewportFitSet = true;
    const float distance = Geometry::Distance(PlayerSphereRadius);
    const Engine::Vec2 size = Geometry::WorldSize(distance);
    const float scale = ScaleFor(distance);
    return {distance, size * scale};
}

void AiConversationExperiment::OpenStageInTheRoom(const AppConfig::RuntimeSettings* settings,
                                                  std::shared_ptr<IHapticService> haptics, bool passthrough,
                                                  std::string sessionToken, int maxDurationSeconds,
                                                  std::string openingLine)
{
    // The pill of the previous conversation in a held room would otherwise stand over the new one.
    _endNotice.reset();
    const auto [distance, frame] = StagePlace();
    auto& stage = AiConversationStage::OpenWithSession(std::move(sessionToken), maxDurationSeconds, distance, frame,
                                                       ClosingStep(), std::move(openingLine), _apiBase);
    _stage = stage;
    // Passes on the settled ending separately from the closing callback. The function is copied,
    // so it survives if its own call leads to Restore emptying the member.
    _stageEnding = stage.EndingSettled.Subscribe([this](ConversationEnding ending) {
        if (const auto onSettled = _onEndingSettled)
            onSettled(ToEndReason(ending));
    });
    SurroundStage(stage, settings, std::move(haptics), passthrough);
    if (_shell)
        _shell->FinishLandscapeEntry();
}

void AiConversationExperiment::OpenPreviewInTheRoom(const AppConfig::RuntimeSettings* settings,
                                                    std::shared_ptr<IHapticService> haptics, bool passthrough)
{
    // Set here because a preview skips EnterTheRoom. No ended callback goes with it either, so
    // Restore gives the menu back and does not hold the room.
    _phase = Phase::Conversation;
    if (_shell)
        _shell->EnterPlayerMode(passthrough);
    const auto [distance, frame] = StagePlace();
    auto& stage = AiConversationStage::OpenPreview(distance, frame, ClosingStep());
    _stage = stage;
    SurroundStage(stage, settings, std::move(haptics), passthrough);
    _preview = AiConversation::AnamPreview::CreatePicture();
    stage.ShowStill(_preview);
    int index = 0;
    // The counter gives the sample turns distinct ids: preview-0, preview-1 and so on.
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
    if (_shell)
        _shell->FinishLandscapeEntry();
}

void AiConversationExperiment::SurroundStage(AiConversationStage& stage, const AppConfig::RuntimeSettings* settings,
                                             std::shared_ptr<IHapticService> haptics, bool passthrough)
{
    // Passthrough is wanted only on a headset, so a headset gets either the ambilight or the
    // scrim, and a flat screen gets neither.
    stage.SetAmbilight(IsVR() && !passthrough);
    stage.SetScrim(passthrough);
    _overlays = std::make_unique<RoleplayRoomOverlays>(stage, IsVR(), _shell);
    if (IsVR())
        BuildNadirMenu(settings, haptics);
    else
        _overlays->BuildCloseButton(haptics);
    if (!IsVR())
        _overlays->ListenForEcho();
    if (_shell)
        _overlays->BuildTranscript(_showServerEvents);
    else
        Log::Warning(Logs::Anam, "no application around the room — the transcript and the clock are skipped");
    _overlays->BuildStartingNotice();
    // Comes last, so that the stage appears with its controls and its starting notice already
    // around it.
    stage.Reveal();
}

/// The stage closes after the room has gone when the application ends with a conversation open.
std::function<void(ConversationEnding)> AiConversationExperiment::ClosingStep()
{
    return [weak = weak_from_this()](ConversationEnding ending) {
        if (const auto room = weak.lock())
            room->Restore(ending);
    };
}

/// The stage's closing callback, called once from its teardown, and the last step of leaving the introduction.
void AiConversationExperiment::Restore(ConversationEnding ending)
{
    // Left while a conversation ran in the held room: the menu is back already, and only the stage's things go.
    const bool inTheRoom = _phase != Phase::Idle;
    // Taken out of the member, so that the callback can run once only, and so that it is still
    // known further down whether there was one.
    auto onEnded = std::exchange(_onRoleplayEnded, nullptr);
    _onEndingSettled = nullptr;
    _stageEnding.Reset();
    DestroyIntroduction();
    const auto* stage = _stage.Get();
    // Read while the stage can still be asked. After leaving the introduction there is no stage,
    // and the flags all become false.
    _lastFailure = {.AnswerRefused = stage && stage->AnswerRefused(),
                    .LibraryMissing = stage && stage->LibraryMissing(),
                    .NeverConnected = stage && stage->NeverConnected(),
                    .NetworkBlocked = stage && stage->NetworkBlocked()};
    // A copy for the notice, independent of what the callback may do to the member.
    const CallFailure failure = _lastFailure;
    bool leave = false;
    if (onEnded) {
        // While the callback runs, LeaveRoom turns Closing into ClosingToLeave. A callback that
        // throws counts as leaving too, because nobody may then be there to use a held room.
        _phase = Phase::Closing;
        try {
            onEnded(ToEndReason(ending));
        } catch (const std::exception& error) {
            Log::Error(Logs::Roleplay, "the end of the conversation could not be reported: {}", error.what());
            leave = true;
        }
        leave = leave || _phase == Phase::ClosingToLeave;
    }
    // Needs the stage, so it comes before the reference is dropped, just as the note below needs
    // the overlays.
    ReportConversationAudio(_stage.Get());
    _stage = {};
    _preview.reset();
    Note("conversation", CallNeverStarted() ? "ended before its call came up" : "ended, waiting for the judge");
    _overlays.reset();
    if (std::exchange(_viewportFitSet, false))
        Geometry::ClearViewportFit();
    if (_nadir) {
        _nadirClose.Reset();
        _nadir->Dispose();
        _nadir = {};
    }
    if (!inTheRoom) {
        _phase = Phase::Idle;
        return;
    }
    // The room is held only after a reported conversation inside a shell. A preview or an
    // abandoned introduction has no callback and goes straight back to the menu.
    if (onEnded && _shell && !leave) {
        _phase = Phase::Held;
        ShowEndNotice(ending, failure);
        return;
    }
    GiveTheMenuBack();
}

/// A pill above the verdict card: at the top of a flat screen, and in a headset just above the card, which stands
/// level in front of the trainee.
void AiConversationExperiment::ShowEndNotice(ConversationEnding ending, CallFailure failure)
{
    using Player::ScorePanelVR;
    constexpr float Width = ScorePanelVR::CardWidth, Height = 96, Gap = 24;
    _endNotice = std::make_unique<Player::OverlayDocument>(
        "[roleplay] Why it ended",
        IsVR() ? Toolkit::PanelSettings::World(ScorePanelVR::PixelsPerUnit, Engine::Vec2(Width, Height))
               : Player::OverlayDocument::FlatSettings(),
        Player::OverlayOrder::ScoreCard + 1);
    const auto root = _endNotice->Root();
    // The root fills the whole screen on a flat display and would otherwise take the presses meant
    // for the card below.
    root->SetPickable(false);
    root->Style().Parse(IsVR() ? fmt::format("width: {}px; height: {}px", Width, Height)
                               : std::string("width: 100%; height: 100%"));
    // In a headset the pill stands on the foot of its panel, so that whether its words take one line or two it keeps
    // the same gap above the card, with no band between them.
    const auto pill = root->Add<Toolkit::Element>()
                          .WithName("roleplay-ended")
                          .Unpickable()
                          .WithStyle("position: absolute; left: 0; right: 0; align-items: center")
                          .WithStyle(IsVR() ? "bottom: 0" : "top: 0; padding-top: 10px");
    // On a flat screen it has to fit above the card of a phone held sideways.
    pill->Add<Toolkit::Label>(EndingText(ending, failure))
        .WithName("roleplay-ended-text")
        .Unpickable()
        .WithStyle(IsVR() ? "padding: 14px 32px; border-radius: 32px; font-size: 26px"
                          : "padding: 8px 24px; border-radius: 22px; font-size: 20px")
        .WithStyle("background-color: rgba(20, 21, 24, 0.86); color: #ffffff; font-weight: 600; text-align: center");
    Log::Info(Logs::Roleplay, "the room says why the conversation ended: {}", AiConversation::NameOf(ending));
    auto* node = _endNotice->GetNode();
    if (!IsVR() || !node)
        return;
    const auto* camera = Engine::Camera::Main();
    const Engine::Vec3 gaze = camera ? camera->GetNode().Forward() : Engine::Axis::Forward;
    const float level = std::hypot(gaze.x, gaze.z);
    // Only the heading of the gaze counts, so the pill stays level: a gaze of (0.6, 0.8, 0) has a
    // level part of 0.6 and gives (1, 0, 0). Looking almost straight up or down leaves too little
    // to divide by, and plain forward is used.
    const Engine::Vec3 direction = level < 0.03f ? Engine::Axis::Forward : Engine::Vec3(gaze.x, 0, gaze.z) / level;
    const Engine::Vec3 head = camera ? camera->GetNode().Position() : Engine::Vec3{0, 1.5f, 0};
    // From the card's centre to the panel's: half the card, the gap of 24 and half the panel, 48,
    // so 72 pixels above the card's top edge. The sum is then turned from pixels into world units.
    const float above =
        (ScorePanelVR::CardHeight / 2 + Gap + Height / 2) / ScorePanelVR::PixelsPerUnit * ScorePanelVR::PanelScale;
    node->SetPosition(head + direction * ScorePanelVR::PanelDistance + Engine::Axis::Up * above);
    node->SetRotation(Engine::LookRotation(direction));
    node->SetLocalScale(ScorePanelVR::PanelScale);
}

/// The one way out of the room: upright again, the menu fading back in, the screen that the room took off put back.
void AiConversationExperiment::GiveTheMenuBack()
{
    _phase = Phase::Idle;
    _endNotice.reset();
    // Lowered as it is read, so that a second call cannot resume the same screen again.
    const bool resume = std::exchange(_screenSuspended, false);
    if (!_shell)
        return;
    // The step captures the shell and the flag but not the room, so the menu comes back even if
    // the room is gone by then.
    _shell->RestoreOrientation([shell = _shell, resume] {
        shell->ExitPlayerMode(MenuFadeSeconds);
        if (resume)
            shell->ResumeCurrentScreen();
        shell->FinishLandscapeEntry();
    });
}

} // namespace ViviruZI::Application
