#pragma once

#include "AiConversation/Conversation/ConversationEnding.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayIntroPanel.h"
#include "Core/Subscription.h"
#include "Data/Roleplay/RoleplayAttempt.h"
#include "Engine/Math/Vectors.h"
#include "Engine/Scene/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ViviruZI::AppConfig {
struct RuntimeSettings;
}
namespace ViviruZI::AiConversation {
class AiConversationStage;
}
namespace ViviruZI::Engine {
class Texture;
}
namespace ViviruZI::Player {
class OverlayDocument;
class PlayerOverlayVR;
} // namespace ViviruZI::Player

namespace ViviruZI::Application {

class IRoleplayShell;
class RoleplayRoomOverlays;

/// The AI role-play room: it takes the trainee out of the menu, shows the introduction card or the conversation stage
/// with its overlays, and reports the end of a conversation with its reason. After a conversation with an end callback
/// the room is held, so that the caller can show the verdict in it, until `LeaveRoom` gives the menu back.
///
/// The application's presenter owns the one room there is, beside the navigation, and hands the screens a weak
/// reference to it; whatever the room waits for (a fade, a turn to landscape, a stage's teardown) holds it weakly too.
class AiConversationExperiment : public std::enable_shared_from_this<AiConversationExperiment> {
public:
    using EndedCallback = std::function<void(RoleplayEndReason)>;
    using Callback = std::function<void()>;

    /// Why a call failed, where that changes what the trainee is told beside its ending.
    struct CallFailure {
        bool AnswerRefused = false;
        bool LibraryMissing = false;
        /// The call's media never came up, so that the trainee and the persona never heard each other.
        bool NeverConnected = false;
        /// It never came up, most likely for the network between.
        bool NetworkBlocked = false;
    };

    static constexpr float PlayerSphereRadius = 5.0f;
    static constexpr float ScreenScale = 0.5f;
    static constexpr float MenuFadeSeconds = 0.22f;

    /// Without a shell, entries run at once and nothing is held. `apiBase` is the avatar service's REST API.
    AiConversationExperiment(std::shared_ptr<IRoleplayShell> shell, std::string apiBase);
    ~AiConversationExperiment();
    AiConversationExperiment(const AiConversationExperiment&) = delete;
    AiConversationExperiment& operator=(const AiConversationExperiment&) = delete;

    /// `onSettled`, when given, hears the end reason as soon as it is known, which for a persona that hangs up is
    /// before its goodbye; `onEnded` follows once the stage has closed, with the same reason.
    bool OpenRoleplay(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                      std::string sessionToken, int maxDurationSeconds, EndedCallback onEnded, std::string openingLine,
                      EndedCallback onSettled = {});
    bool EnterIntroduction(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                           const RoleplayIntroPanel::Data* data, Callback onStart, Callback onLeave);
    bool OpenRoleplayInRoom(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                            std::string sessionToken, int maxDurationSeconds, EndedCallback onEnded,
                            std::string openingLine, EndedCallback onSettled = {});
    void IntroductionBusy();
    void IntroductionFailed(const std::string& message, bool canRetry);
    bool IntroductionUp() const;
    bool Busy() const;
    bool RoomHeld() const;
    bool IsOpen() const;
    /// Whether the last conversation failed before its call came up, so that there is nothing of it to judge. Known to
    /// the end callback.
    bool CallNeverStarted() const;
    /// Whether it never came up, most likely for the network between.
    bool CallBlocked() const;
    void LeaveRoom();
    void OnViewRecentred();
    void Note(const std::string& what, const std::string& detail);
    /// A dry run with a still picture and sample turns; closes an open stage.
    void TogglePreview(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics);
    /// Shows the developer's panel of server events beside the picture in later conversations.
    void SetShowServerEvents(bool show);

    static RoleplayEndReason ToEndReason(AiConversation::ConversationEnding ending);

private:
    enum class Phase {
        /// The menu is up.
        Idle,
        /// An entry waits behind the menu's fade or the turn to landscape.
        Opening,
        /// The room stands with the card in it.
        Introduction,
        /// The room stands with a stage in it.
        Conversation,
        /// The end callback runs: the stage is gone and the room is not yet held.
        Closing,
        /// As `Closing`, and the callback has asked to leave: the menu comes back instead of the hold.
        ClosingToLeave,
        /// A conversation has ended and the room stays for its verdict; the next conversation may run in it.
        Held,
    };

    void EnterFromMenu(std::function<void(AiConversationExperiment&)> behindTheCover);
    void EnterTheRoom(bool passthrough);
    void BuildIntroduction(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                           const RoleplayIntroPanel::Data& data, bool passthrough);
    void DestroyIntroduction();
    void LeaveIntroduction();
    void OpenStageInTheRoom(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                            bool passthrough, std::string sessionToken, int maxDurationSeconds,
                            std::string openingLine);
    void OpenPreviewInTheRoom(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                              bool passthrough);
    std::pair<float, Engine::Vec2> StagePlace();
    void SurroundStage(AiConversation::AiConversationStage& stage, const AppConfig::RuntimeSettings* settings,
                       std::shared_ptr<IHapticService> haptics, bool passthrough);
    void BuildNadirMenu(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics);
    std::function<void(AiConversation::ConversationEnding)> ClosingStep();
    void Restore(AiConversation::ConversationEnding ending);
    void ShowEndNotice(AiConversation::ConversationEnding ending, CallFailure failure);
    void GiveTheMenuBack();

    const std::shared_ptr<IRoleplayShell> _shell;
    const std::string _apiBase;
    bool _showServerEvents = false;

    Phase _phase = Phase::Idle;
    /// Apart from the phase, as a dry run and a room without a shell stand without having suspended the screen. Kept
    /// through the hold, so that leaving the held room resumes the screen that its first entry suspended.
    bool _screenSuspended = false;
    /// Apart from the phase, as the player's own framing shares the flat-scene geometry: only a fit this room set is
    /// cleared, and only a flat screen with a camera gets one.
    bool _viewportFitSet = false;

    std::unique_ptr<RoleplayIntroduction> _intro;
    Subscriptions _introEvents;
    Callback _onIntroStart;
    Callback _onIntroLeave;
    /// A notice for the card asked for while the menu was still fading out, shown once the card stands.
    std::optional<std::pair<std::string, bool>> _pendingNotice;

    Engine::Handle<AiConversation::AiConversationStage> _stage;
    EndedCallback _onRoleplayEnded;
    EndedCallback _onEndingSettled;
    Subscription _stageEnding;
    std::shared_ptr<Engine::Texture> _preview;
    std::unique_ptr<RoleplayRoomOverlays> _overlays;
    /// Why the last conversation ended, above the verdict while the room is held.
    std::unique_ptr<Player::OverlayDocument> _endNotice;
    /// How the last conversation's call failed, if it did.
    CallFailure _lastFailure;
    Engine::Handle<Player::PlayerOverlayVR> _nadir;
    Subscription _nadirClose;
};

} // namespace ViviruZI::Application
