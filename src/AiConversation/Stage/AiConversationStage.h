#pragma once

#include "AiConversation/Conversation/ConversationEnding.h"
#include "AiConversation/Conversation/ConversationStatus.h"
#include "AiConversation/Conversation/ConversationTranscript.h"
#include "AiConversation/Conversation/ServerNotice.h"
#include "AiConversation/Stage/SidePanelPlacement.h"
#include "Core/Event.h"
#include "Engine/Math/Vectors.h"
#include "Engine/Scene/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Engine {
class Material;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

class AnamSession;

/// Puts one live conversation in front of the trainee: a flat screen standing level in front of the camera with the
/// avatar's picture, and around it a mirrored, blurred band on its right, a veil, a dark scrim and an ambient glow.
/// It owns the `AnamSession` and relays its events. At most one stage exists at a time.
///
/// `Close` only asks for the end: the stage is torn down at the end of the frame, never inside a handler of the
/// session, and the closing callback gets the ending that the session recorded, taken before anything is released.
class AiConversationStage : public Engine::Component {
public:
    /// Called once, at teardown, with the conversation's ending (TraineeLeft unless the session recorded another).
    using ClosedCallback = std::function<void(ConversationEnding)>;

    static constexpr float FallbackAspect = 1.5f;
    static constexpr double DecoderSettleSeconds = 0.35;
    static constexpr double RevealSeconds = 0.45;
    static constexpr double PictureSeconds = 0.15;
    static constexpr float ScrimAlpha = 0.9f;

    // The surround.
    static constexpr float AuthoredBandFraction = 0.4414f;
    static constexpr float MaxBandFraction = 0.6f;
    static constexpr float BlurOverlapFraction = 0.1f;
    static constexpr float EdgeStripFraction = 0.1f;
    static constexpr float BandFadeFraction = 0.0924f;
    static constexpr float CornerRadiusFraction = 0.05f;

    /// When a stage is open, returns it and ignores every argument.
    static AiConversationStage& OpenWithSession(std::string sessionToken, int maxDurationSeconds, float distanceMetres,
                                                Engine::Vec2 frameMetres, ClosedCallback onClosed,
                                                std::string openingLine, std::string apiBase);
    /// A stage without a session, for a dry run.
    static AiConversationStage& OpenPreview(float distanceMetres, Engine::Vec2 frameMetres, ClosedCallback onClosed);
    /// Null when no stage is open.
    static AiConversationStage* Current();
    static bool IsOpen();

    /// The side band's share of the picture width, for every later layout of every stage.
    static void FitBandToViewport(float aspect);
    static float BlurBandFraction();
    /// The width of picture plus band, in picture widths.
    static float CompositionWidthFactor();

    void Reveal();
    /// Shows a still picture as if it were the video; nothing without one.
    void ShowStill(std::shared_ptr<Engine::Texture> picture);
    void InjectTurn(SpokenTurn turn);
    void InjectServerEvent(ServerNotice notice);
    /// Clears `Current` at once; the teardown follows at the end of the frame.
    void Close();
    void OnViewRecentred();

    /// Absent without a session, or before it knows its cap.
    std::optional<Duration> TimeLeft() const;
    /// The room takes the ending from the closing callback, which carries this same value.
    ConversationEnding Ending() const;
    /// The call ended because the far end's answer left it no sound.
    bool AnswerRefused() const;
    /// The call could not be made because a library of the media stack is missing.
    bool LibraryMissing() const;
    /// The call's media never came up.
    bool NeverConnected() const;
    /// The call never came up, most likely for the network between.
    bool NetworkBlocked() const;
    /// Empty before the first report.
    const std::string& AudioReport() const;
    std::string AwayReport() const;
    /// Null in a preview.
    AnamSession* Session() const;

    void SetAmbilight(bool on);
    void SetScrim(bool on);

    /// Creates the side band when it is missing, lays it out and gives its placement.
    SidePanelPlacement BuildMirrorAndBlur();
    /// The scale that keeps a quad moved that far towards the viewer at the same apparent size.
    float DepthShrink(float metresInFront) const;

    Event<SpokenLine> Said;
    Event<SpokenTurn> SaidTurn;
    Event<ConversationStatus> StatusChanged;
    Event<ServerNotice> ServerEvent;
    Event<std::string> AudioMeasured;
    /// Once, as soon as the conversation's ending is known, ahead of the teardown: the session's, or TraineeLeft for a
    /// conversation closed from outside.
    Event<ConversationEnding> EndingSettled;
    Event<float> FadeChanged;
    /// Once per whole second of the countdown, unrounded; absent while the cap is unknown.
    Event<std::optional<Duration>> TimeLeftChanged;
    Event<SidePanelPlacement> SideLayoutChanged;

    AiConversationStage();
    ~AiConversationStage() override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    struct Parts;

    /// The quads that the band shader draws, each by a variant of its own. The band carries the veil too.
    enum class Layer { Screen, Band, Scrim };
    static std::shared_ptr<Engine::Material> NewBandMaterial(Layer layer);
    void PlaceInFrontOfCamera();
    void BuildScreen();
    void ApplyAspect(float aspect);
    void OnVideoReady(std::shared_ptr<Engine::Texture> texture);
    void OnSessionOver();
    void StepRoutines();
    void StepReveal();
    void StepPicture();
    void ApplyFade();
    void ApplyBrightness();
    void TickTimeLeft();
    void NoteSpeech(const std::string& role);
    void NoteAway(bool away, const char* what);

    // The surround.
    void EnsureSideQuads();
    SidePanelPlacement LayoutSidePanels();
    void ApplyVisibility();
    void GiveHoldToSideLayers();
    void RefreshEdgeStrips();
    void EnsureGlow();
    void HideGlowBehindPicture();
    void UpdateGlow();
    void ReportScrim();
    void ReleaseSurround();

    std::unique_ptr<Parts> _parts;
};

} // namespace ViviruZI::AiConversation
