/*
 * Surrounds a conversation stage with its panels and keeps them in step with it. The stage's
 * events drive nearly everything: a layout change brings a new placement from which positions and
 * sizes are worked out again, while fade, turns, status and time left go straight to the panels.
 * World panels take their pose from the stage's frame, whereas the close button lies flat on the
 * screen. The two meet in the transcript, whose padding is derived from the button's place on the
 * screen, so either may be laid out first. The handlers capture `this`, so their subscriptions
 * must not outlive the object.
 */
#include "Application/Presentation/Screens/Roleplay/RoleplayRoomOverlays.h"

#include "AiConversation/AnamSession.h"
#include "AiConversation/Stage/AiConversationStage.h"
#include "AiConversation/Stage/AnamTranscriptPanel.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Roleplay/AiConversationDebugPanel.h"
#include "Application/Presentation/Screens/Roleplay/IRoleplayShell.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayTimerPanel.h"
#include "Core/Async/MainLoop.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Services/IHapticService.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Localization/L.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Toolkit/Events/Events.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Popups/ConfirmPopup.h"
#include "UI/Utils/DragScrollManipulator.h"
#include "XR/Cursor/VRCursor.h"

#include <cmath>

namespace ViviruZI::Application {

using namespace Toolkit;
using AiConversation::AiConversationStage;
using AiConversation::SidePanelPlacement;
using Player::OverlayDocument;

namespace {

/// Sorting orders of the documents.
constexpr int TranscriptOrder = 5;
// The server events panel takes the number after this one.
constexpr int TimerOrder = 6;
// Close button and echo popup are numbered well above the world panels, the popup higher than the
// button.
constexpr int CloseOrder = 100;
constexpr int EchoOrder = 120;
constexpr int StartingOrder = 7;
/// The notice's size in its own pixels, and its width as a share of the picture's.
constexpr float StartingCssWidth = 900;
// On a picture 2 metres wide the notice is 1.24 metres wide, and its 900 by 240 pixels make that
// about 0.33 metres high, before the shrink for depth.
constexpr float StartingCssHeight = 240;
constexpr float StartingWidthFraction = 0.62f;
// Metres towards the viewer from the stage's plane.
constexpr float StartingInFront = 0.05f;
constexpr float DebugWidthFraction = 0.26f;
constexpr float DebugGapFraction = 0.04f;

// The tolerance is a millionth of the larger value, so 0.5 and 0.5000001 count as equal. The tiny
// floor is there for zeros: without it two zeros would compare 0 < 0 and count as different.
bool NearlyEqual(float a, float b)
{
    return std::abs(a - b) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * 1.17549435e-38f);
}

/// A world document standing in the stage's frame, `inFront` nearer to the viewer than the stage.
void PlaceInStage(const AiConversationStage& stage, OverlayDocument& document, Engine::Vec3 local, float scale,
                  float yawDegrees = 0)
{
    const auto& frame = stage.GetNode();
    auto* node = document.GetNode();
    if (!node)
        return;
    // Positive `z` is subtracted along the frame's forward axis, which brings the document nearer
    // to the viewer. The pose is worked out from where the frame is now and nothing here ties the
    // node to it, so a stage that moves needs another call.
    node->SetPosition(frame.Position() + frame.Right() * local.x + frame.Up() * local.y - frame.Forward() * local.z);
    // Multiplied on the right, the yaw turns the document about the frame's own up axis, also when
    // the frame is tilted.
    node->SetRotation(frame.Rotation() * Engine::AngleAxis(yawDegrees, Engine::Axis::Up));
    node->SetLocalScale(scale);
}

} // namespace

// Builds nothing yet; the owner calls the build methods for the overlays it wants. The shell may
// be null, in which case the echo popup is never shown.
RoleplayRoomOverlays::RoleplayRoomOverlays(AiConversationStage& stage, bool inHeadset,
                                           std::shared_ptr<IRoleplayShell> shell)
    : _stage(stage), _inHeadset(inHeadset), _shell(std::move(shell))
{
}

RoleplayRoomOverlays::~RoleplayRoomOverlays() = default;

// The pixel width grows with the blur band: a band 1.5 times the authored fraction gives 1.5 times
// the authored pixels. The text thus keeps its size and a wider band holds longer lines.
float RoleplayRoomOverlays::TranscriptCssWidth()
{
    return AiConversationStage::BlurBandFraction() / AuthoredBandFraction * AuthoredCssWidth;
}

// Builds the transcript, the timer and, if asked, the server events panel, all from one placement,
// and wires them to the stage. The fade handler made here also drives the close button.
void RoleplayRoomOverlays::BuildTranscript(bool showDebugPanel)
{
    const SidePanelPlacement placement = _stage->BuildMirrorAndBlur();
    _transcript = std::make_unique<AiConversation::AnamTranscriptPanel>(_inHeadset ? 1.0f : MobileTextScale);
    const float width = TranscriptCssWidth();
    _transcriptDocument = std::make_unique<OverlayDocument>(
        "[Anam] Transcript UIDocument", PanelSettings::World(PixelsPerUnit, Vec2(width, width)), TranscriptOrder);
    const auto root = _transcriptDocument->Root();
    // The document was made square, so its height is set from the band's proportions: a band twice
    // as high as wide gets twice the pixels in height. It starts invisible and appears with the
    // stage's fade.
    root->Style().SetSize(width, width * placement.HeightMetres / placement.WidthMetres).SetOpacity(0);
    root->Add(_transcript->Root()).WithStyle("position: absolute; left: 0; right: 0; top: 0; bottom: 0");
    _dragScroll = _transcript->ScrollArea()->AddManipulator<UI::DragScrollManipulator>();
    // Dragging is off until the transcript reports that its text overflows.
    _dragScroll->SetEnabled(false);
    _subscriptions +=
        _transcript->OverflowChanged.Subscribe([this](bool overflowing) { _dragScroll->SetEnabled(overflowing); });
    if (_inHeadset)
        XR::VRCursor::Attach(root);
    PlaceTranscript(placement);

    // Subscribed before timer and server events panel exist; their place methods return early
    // while they are missing.
    _subscriptions += _stage->SideLayoutChanged.Subscribe([this](SidePanelPlacement next) {
        PlaceTranscript(next);
        PlaceTimer(next);
        PlaceDebugPanel(next);
    });
    _subscriptions += _stage->FadeChanged.Subscribe([this](float fade) {
        // The pointers are read at each fade, so panels built later take part too. The starting
        // notice is left out, so it can be read while the stage is still dark.
        for (const auto* document : {_transcriptDocument.get(), _timerDocument.get(), _debugDocument.get()})
            if (document && document->Root())
                document->Root()->Style().SetOpacity(fade);
        if (_closeButton)
            _closeButton->Style().SetOpacity(fade);
    });
    _subscriptions += _stage->SaidTurn.Subscribe(
        [this](const AiConversation::SpokenTurn& turn) { _transcript->Upsert(turn.Key, turn.Role, turn.Text); });
    // The session says its status in its own words, with its count of attempts at a slot; the trainee reads it in
    // their language. A busy service is said once: on the starting card while that shows, else here.
    _subscriptions += _stage->StatusChanged.Subscribe([this](const AiConversation::ConversationStatus& status) {
        using Topic = AiConversation::ConversationStatus::Topic;
        switch (status.About) {
        case Topic::None: _transcript->SetStatus({}); break;
        case Topic::WaitingForSlot:
            _transcript->SetStatus(_startingNotice ? std::string() : L::Roleplay_Message_ServiceBusy());
            break;
        case Topic::MinuteLeft: _transcript->SetStatus(L::Roleplay_Message_MinuteLeft()); break;
        case Topic::AboutToEnd: _transcript->SetStatus(L::Roleplay_Message_AboutToEnd()); break;
        }
    });
    BuildTimer(placement);
    if (showDebugPanel)
        BuildDebugPanel(placement);
}

// Shows that the conversation is being prepared until the first turn is spoken or the first video
// is ready, whichever comes first. While it stands, the transcript leaves the message about a busy
// service to it.
void RoleplayRoomOverlays::BuildStartingNotice()
{
    _startingNotice = std::make_unique<OverlayDocument>(
        "[Anam] Starting", PanelSettings::World(PixelsPerUnit, Vec2(StartingCssWidth, StartingCssHeight)),
        StartingOrder);
    const auto root = _startingNotice->Root();
    root->SetPickable(false);
    root->Style().SetSize(StartingCssWidth, StartingCssHeight);
    const auto pill =
        root->Add<Element>()
            .WithName("roleplay-starting")
            .Unpickable()
            .WithStyle("position: absolute; inset: 0; align-items: center; justify-content: center; padding: 24px 48px;"
                       "border-radius: 40px; background-color: rgba(20, 21, 24, 0.82); border: 2px solid rgba(255, "
                       "255, 255, 0.14)");
    _startingText = pill->Add<Label>(L::Roleplay_Message_Starting())
                        .WithName("roleplay-starting-text")
                        .Unpickable()
                        .WithStyle("font-size: 40px; font-weight: 600; color: #ffffff; text-align: center");
    // The placement comes from the stage itself, so this does not depend on the transcript having
    // been built.
    PlaceStartingNotice(_stage->BuildMirrorAndBlur());

    _startingEvents +=
        _stage->SideLayoutChanged.Subscribe([this](SidePanelPlacement next) { PlaceStartingNotice(next); });
    // The card tells of the wait for a free slot, and that it is over; the countdown is the transcript's to say.
    _startingEvents += _stage->StatusChanged.Subscribe([this](const AiConversation::ConversationStatus& status) {
        using Topic = AiConversation::ConversationStatus::Topic;
        if (_startingText && status.About == Topic::None)
            _startingText->SetText(L::Roleplay_Message_Starting());
        else if (_startingText && status.About == Topic::WaitingForSlot)
            _startingText->SetText(L::Roleplay_Message_ServiceBusy());
    });
    _startingEvents += _stage->SaidTurn.Subscribe([this](const AiConversation::SpokenTurn&) { EndStartingNotice(); });
    // A stage without a session has no video event, and the notice then goes with the first spoken
    // turn.
    if (auto* session = _stage->Session())
        _startingEvents += session->VideoReady.Subscribe([this](auto&&) { EndStartingNotice(); });
}

// The factor `k` makes up for standing nearer to the viewer, where the same panel would look
// larger and further from the centre, so it applies to offset and size alike. With a left edge at
// -1.0 and a picture 1.6 wide, the centre is at -0.2 before `k`.
void RoleplayRoomOverlays::PlaceStartingNotice(const SidePanelPlacement& placement)
{
    if (!_startingNotice || !_startingNotice->GetNode() || placement.PictureWidthMetres <= 0)
        return;
    const float width = placement.PictureWidthMetres * StartingWidthFraction;
    const float k = _stage->DepthShrink(StartingInFront);
    const float x = k * (placement.LeftEdgeMetres + placement.PictureWidthMetres / 2);
    PlaceInStage(*_stage, *_startingNotice, {x, 0, StartingInFront}, k * width / (StartingCssWidth / PixelsPerUnit));
}

// May be called more than once, as both a turn and the video lead here; the second call finds no
// notice and returns.
void RoleplayRoomOverlays::EndStartingNotice()
{
    // Not from inside the handler that is running: the subscriptions go at the frame's end with the document.
    if (!_startingNotice)
        return;
    Log::Info(Logs::Roleplay, "the conversation has begun");
    // The move empties `_startingNotice` at once, so from now on the transcript shows the busy
    // message, while the document itself lives on in the posted task. The shared pointer keeps the
    // lambda copyable.
    MainLoop::Current().Post([notice = std::shared_ptr<OverlayDocument>(std::move(_startingNotice))] {});
    // The status handler tests this reference, so a later status no longer touches the label.
    _startingText = {};
}

// Fits the transcript to the blurred band. A placement without width is ignored, as the sizes
// below divide by it.
void RoleplayRoomOverlays::PlaceTranscript(const SidePanelPlacement& placement)
{
    if (!_transcriptDocument || !_transcriptDocument->GetNode() || placement.WidthMetres <= 0)
        return;
    const float css = TranscriptCssWidth();
    const float distance = placement.DistanceMetres;
    // Similar triangles: at a distance of 2 metres, a panel standing 0.1 in front needs 1.9 / 2 =
    // 0.95 of its size and offset to cover the same part of the view.
    const float k = distance > 0 ? (distance - TranscriptInFront) / distance : 1;
    const float height = css * placement.HeightMetres / placement.WidthMetres;
    // Pixels over pixels per unit give the panel's unscaled width. If that were 4 units for a band
    // 1 metre wide, the scale would be 0.25 times `k`.
    const float scale = k * placement.WidthMetres / (css / PixelsPerUnit);
    PlaceInStage(*_stage, *_transcriptDocument, {k * placement.OffsetMetres, 0, TranscriptInFront}, scale,
                 placement.YawDegrees);
    _transcriptDocument->Root()->Style().SetSize(css, height);
    // Must be stored before the paddings are applied, as the close button's reserves are worked
    // out from it.
    _transcriptPlace = placement;
    ApplyTranscriptPaddings();
}

// Runs after each placement and whenever the close bar has moved, so the paddings come right in
// whichever order the two arrive.
void RoleplayRoomOverlays::ApplyTranscriptPaddings()
{
    if (!_transcript)
        return;
    const float css = TranscriptCssWidth();
    _transcript->SettleBottom(css, css * _transcriptPlace.FadeInFraction * FadeClearance, CloseReserveCss(),
                              CloseBottomCss());
}

// Turns the share of the screen's width kept for the close button into transcript pixels, by way
// of metres at the transcript's distance. With a 60 degree field of view at 2 metres, 2.31 metres
// are visible in height and, at an aspect of 1.5, 3.46 in width; a share of 0.1 is 0.346 metres,
// or 346 pixels on a panel 800 pixels and 0.8 metres wide. Without a camera, a placement or a
// share it reserves nothing.
float RoleplayRoomOverlays::CloseReserveCss() const
{
    const auto* camera = Engine::Camera::Main();
    if (_closeReserveScreenFraction <= 0 || !camera || _transcriptPlace.DistanceMetres <= 0 ||
        _transcriptPlace.WidthMetres <= 0)
        return 0;
    const float visibleHeight =
        2 * _transcriptPlace.DistanceMetres * std::tan(camera->FieldOfView() / 2 * Engine::DegreesToRadians);
    return TranscriptCssWidth() / _transcriptPlace.WidthMetres *
           (visibleHeight * camera->Aspect() * _closeReserveScreenFraction);
}

// The same conversion for the gap below the button, measured against the visible height, so the
// aspect plays no part.
float RoleplayRoomOverlays::CloseBottomCss() const
{
    const auto* camera = Engine::Camera::Main();
    if (_closeGapScreenFraction <= 0 || !camera || _transcriptPlace.DistanceMetres <= 0 ||
        _transcriptPlace.WidthMetres <= 0)
        return 0;
    const float visibleHeight =
        2 * _transcriptPlace.DistanceMetres * std::tan(camera->FieldOfView() / 2 * Engine::DegreesToRadians);
    return TranscriptCssWidth() / _transcriptPlace.WidthMetres * (visibleHeight * _closeGapScreenFraction);
}

void RoleplayRoomOverlays::BuildCloseButton(std::shared_ptr<IHapticService> haptics)
{
    _closeDocument = std::make_unique<OverlayDocument>("[Anam] Close", OverlayDocument::FlatSettings(), CloseOrder);
    const auto root = _closeDocument->Root();
    // The root fills the screen, as its size stands for the screen's when the bar is measured; it
    // is not pickable, so that it does not take the pointer from what lies beneath.
    root->Style().Parse("width: 100%; height: 100%");
    root->SetPickable(false);
    if (auto sheet = StyleSheet::Find("styles/player/player-overlay.css"))
        root->AddStyleSheet(std::move(sheet));
    else
        Log::Warning(Logs::Anam, "player-overlay.uss not in Resources — the close button has no style");
    auto overlay = root->Add<Element>().WithClass("player-overlay").Unpickable();
    _closeBar = overlay->Add<Element>().WithClass("player-overlay__bar").Unpickable();
    // The bar has no bounds until it is laid out, so its place is read from this event and not
    // here.
    _closeBar->On<GeometryChangedEvent>([this](GeometryChangedEvent&) { OnCloseBarLaidOut(); });
    auto button = _closeBar->Add<Button>().WithClass("player-overlay__button");
    button->SetName("roleplay-close");
    button->Add<Label>(Icons::Close).WithClass("player-fa-icon player-overlay__button-icon").Unpickable();
    // The stage is looked up at the click, so the handler holds neither this object nor a stage
    // that may be gone.
    button->OnClick([haptics] {
        if (haptics)
            haptics->PlayLight();
        if (auto* stage = AiConversationStage::Current())
            stage->Close();
    });
    // Invisible until the fade handler made in `BuildTranscript` raises it.
    button->Style().SetOpacity(0);
    _closeButton = button;
}

// Measures the bar as shares of the screen, which stay meaningful in the transcript's world units.
// A layout without any size yet is skipped.
void RoleplayRoomOverlays::OnCloseBarLaidOut()
{
    if (!_closeBar || !_closeDocument || !_closeDocument->Root())
        return;
    const auto root = _closeDocument->Root();
    const float width = root->Width();
    const float height = root->Height();
    const Rect bar = _closeBar->PanelBounds();
    if (width <= 0 || height <= 0 || bar.Width <= 0 || bar.Height <= 0)
        return;
    // From the bar's left edge to the screen's right edge, plus half the margin at its right. On a
    // screen 1000 wide, a bar at 900 that is 60 wide leaves a margin of 40, so the reserve is (20
    // + 100) / 1000 = 0.12.
    const float reserve = (std::max(width - (bar.X + bar.Width), 0.0f) * 0.5f + (width - bar.X)) / width;
    const float gap = std::max(height - (bar.Y + bar.Height), 0.0f) / height;
    // An unchanged result stops here, so repeated layout events do not settle the transcript
    // again.
    if (NearlyEqual(reserve, _closeReserveScreenFraction) && NearlyEqual(gap, _closeGapScreenFraction))
        return;
    _closeReserveScreenFraction = reserve;
    _closeGapScreenFraction = gap;
    ApplyTranscriptPaddings();
}

void RoleplayRoomOverlays::BuildTimer(const SidePanelPlacement& placement)
{
    _timer = std::make_unique<RoleplayTimerPanel>();
    _timerDocument = std::make_unique<OverlayDocument>(
        "[Anam] Time left",
        PanelSettings::World(PixelsPerUnit, Vec2(RoleplayTimerPanel::CssWidth, RoleplayTimerPanel::CssHeight)),
        TimerOrder);
    const auto root = _timerDocument->Root();
    root->Style().SetOpacity(0);
    root->SetPickable(false);
    root->Add(_timer->Root());
    PlaceTimer(placement);
    _subscriptions +=
        _stage->TimeLeftChanged.Subscribe([this](std::optional<Duration> left) { _timer->SetTimeLeft(left); });
    // The event tells only of changes, so the present value is set once by hand.
    _timer->SetTimeLeft(_stage->TimeLeft());
}

// Puts the timer in the picture's lower left corner, one margin in from both edges. Positions are
// those of the panel's centre, hence the halves: with a stage 0.9 high, a margin of 0.03 and a
// timer 0.1 high, `y` is 0.03 - 0.45 + 0.05 = -0.37 before `k`.
void RoleplayRoomOverlays::PlaceTimer(const SidePanelPlacement& placement)
{
    if (!_timerDocument || !_timerDocument->GetNode())
        return;
    const float width = placement.PictureWidthMetres * TimerWidthFraction;
    const float scale = width / (RoleplayTimerPanel::CssWidth / PixelsPerUnit);
    const float k = _stage->DepthShrink(TimerInFront);
    const float margin = placement.PictureWidthMetres * TimerMarginFraction;
    const float x = k * (placement.LeftEdgeMetres + margin + width / 2);
    const float y = k * (margin - placement.HeightMetres / 2 +
                         width * (RoleplayTimerPanel::CssHeight / RoleplayTimerPanel::CssWidth) / 2);
    PlaceInStage(*_stage, *_timerDocument, {x, y, TimerInFront}, scale);
    _timerDocument->Root()->Style().SetSize(RoleplayTimerPanel::CssWidth, RoleplayTimerPanel::CssHeight);
}

// Only built when the developer's panel is wanted; `Note` drops its text otherwise.
void RoleplayRoomOverlays::BuildDebugPanel(const SidePanelPlacement& placement)
{
    _debug = std::make_unique<AiConversationDebugPanel>(1.0f);
    _debugDocument = std::make_unique<OverlayDocument>(
        "[Anam] Server events",
        PanelSettings::World(PixelsPerUnit,
                             Vec2(AiConversationDebugPanel::CssWidth, AiConversationDebugPanel::CssHeight)),
        TimerOrder + 1);
    const auto root = _debugDocument->Root();
    root->Style().SetSize(AiConversationDebugPanel::CssWidth, AiConversationDebugPanel::CssHeight).SetOpacity(0);
    root->Add(_debug->Root()).WithStyle("position: absolute; inset: 0");
    if (_inHeadset)
        XR::VRCursor::Attach(root);
    PlaceDebugPanel(placement);
    _subscriptions += _stage->ServerEvent.Subscribe(
        [this](const AiConversation::ServerNotice& notice) { _debug->Add(notice.Kind, notice.Detail); });
    _subscriptions += _stage->AudioMeasured.Subscribe([this](const std::string& line) { _debug->SetAudio(line); });
}

void RoleplayRoomOverlays::PlaceDebugPanel(const SidePanelPlacement& placement)
{
    if (!_debugDocument || !_debugDocument->GetNode())
        return;
    const float width = placement.PictureWidthMetres * DebugWidthFraction;
    const float gap = placement.PictureWidthMetres * DebugGapFraction;
    // In a headset the panel stands outside the picture's left edge, on a flat screen just inside
    // it. For a picture 2 metres wide with its edge at -1, width 0.52 and gap 0.08 give -1.34 or
    // -0.66.
    const float x =
        _inHeadset ? placement.LeftEdgeMetres - gap - width / 2 : placement.LeftEdgeMetres + gap + width / 2;
    // Turns a panel that stands far to the side by the angle at which the viewer sees it: -1.34
    // across at 2 metres is about -34 degrees.
    const float yaw = _inHeadset && placement.DistanceMetres > 0
                          ? std::atan2(x, placement.DistanceMetres) * Engine::RadiansToDegrees
                          : 0;
    PlaceInStage(*_stage, *_debugDocument, {x, 0, 0.04f}, width / (AiConversationDebugPanel::CssWidth / PixelsPerUnit),
                 yaw);
}

void RoleplayRoomOverlays::Note(const std::string& what, const std::string& detail)
{
    if (_debug)
        _debug->Note(what, detail);
}

// A subscription of its own, so that echo is noticed without the server events panel too.
void RoleplayRoomOverlays::ListenForEcho()
{
    _subscriptions += _stage->ServerEvent.Subscribe(
        [this](const AiConversation::ServerNotice& notice) { OnServerWarning(notice.Kind, notice.Detail); });
}

void RoleplayRoomOverlays::OnServerWarning(const std::string& kind, const std::string& detail)
{
    // The kind must match exactly, while "echo" may stand anywhere in the detail in any case. The
    // flag is not reset here, so one conversation's repeated warnings raise a single popup, even
    // after it was dismissed.
    if (_echoNoticed || kind != "warning" || !ContainsIgnoreCase(detail, "echo"))
        return;
    _echoNoticed = true;
    ShowEchoNotice();
}

void RoleplayRoomOverlays::ShowEchoNotice()
{
    // The popup takes its look from the shell, so without one nothing is shown.
    if (!_shell || _echoNotice)
        return;
    _echoNotice = std::make_unique<OverlayDocument>("[Anam] Echo notice", PanelSettings::Screen(), EchoOrder);
    const auto root = _echoNotice->Root();
    root->Style().Parse("width: 100%; height: 100%");
    root->SetPickable(false);
    _shell->ApplyPopupStyles(root);
    // The action has an empty callback: the popup informs, and the conversation goes on behind it.
    const auto popup =
        std::make_shared<UI::ConfirmPopup>(UI::ConfirmPopupData{.Title = L::Roleplay_Title_EchoDetected(),
                                                                .Body = L::Roleplay_Message_EchoDetected(),
                                                                .ActionText = L::Roleplay_Button_EchoDetected(),
                                                                .ActionColor = {0.149f, 0.153f, 0.173f, 1}},
                                           [] {});
    popup->Show(root, 0);
}

} // namespace ViviruZI::Application
