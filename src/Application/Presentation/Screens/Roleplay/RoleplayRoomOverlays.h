#pragma once

#include "AiConversation/Stage/SidePanelPlacement.h"
#include "Core/Subscription.h"
#include "Engine/Scene/Handle.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Elements/Element.h"

#include <memory>
#include <string>

namespace ViviruZI::inline Data {
class IHapticService;
}
namespace ViviruZI::AiConversation {
class AiConversationStage;
class AnamTranscriptPanel;
} // namespace ViviruZI::AiConversation
namespace ViviruZI::Player {
class OverlayDocument;
}
namespace ViviruZI::UI {
class DragScrollManipulator;
}

namespace ViviruZI::Application {

class AiConversationDebugPanel;
class IRoleplayShell;
class RoleplayTimerPanel;

/// What surrounds an open stage: the transcript over the side band, the clock in the picture's corner, and on phones
/// and tablets a close bar and a one-time notice when the avatar service hears an echo. Each is a document of its
/// own; the transcript and the clock stand in the world and follow the stage's layout, and all fade in with it.
class RoleplayRoomOverlays {
public:
    static constexpr float AuthoredCssWidth = 1100;
    static constexpr float AuthoredBandFraction = 0.35f;
    static constexpr float TranscriptInFront = 0.04f;
    static constexpr float FadeClearance = 0.25f;
    static constexpr float MobileTextScale = 1.2f;
    static constexpr float TimerWidthFraction = 0.13f;
    static constexpr float TimerMarginFraction = 0.03f;
    static constexpr float TimerInFront = 0.03f;
    static constexpr float PixelsPerUnit = 250;

    /// Without a shell there is no echo notice.
    RoleplayRoomOverlays(AiConversation::AiConversationStage& stage, bool inHeadset,
                         std::shared_ptr<IRoleplayShell> shell);
    ~RoleplayRoomOverlays();

    static float TranscriptCssWidth();

    void BuildTranscript(bool showDebugPanel);
    /// Over the picture until the persona shows or speaks: that the conversation is starting, or that the avatar
    /// service is busy and is asked again.
    void BuildStartingNotice();
    void BuildCloseButton(std::shared_ptr<IHapticService> haptics);
    /// Watches the stage's server events for the avatar service's echo warning.
    void ListenForEcho();
    void OnServerWarning(const std::string& kind, const std::string& detail);
    void Note(const std::string& what, const std::string& detail);

    AiConversation::AnamTranscriptPanel* Transcript() const { return _transcript.get(); }
    RoleplayTimerPanel* Timer() const { return _timer.get(); }

private:
    void PlaceTranscript(const AiConversation::SidePanelPlacement& placement);
    void ApplyTranscriptPaddings();
    float CloseReserveCss() const;
    float CloseBottomCss() const;
    void OnCloseBarLaidOut();
    void BuildTimer(const AiConversation::SidePanelPlacement& placement);
    void PlaceTimer(const AiConversation::SidePanelPlacement& placement);
    void BuildDebugPanel(const AiConversation::SidePanelPlacement& placement);
    void PlaceDebugPanel(const AiConversation::SidePanelPlacement& placement);
    void ShowEchoNotice();
    void PlaceStartingNotice(const AiConversation::SidePanelPlacement& placement);
    void EndStartingNotice();

    Engine::Handle<AiConversation::AiConversationStage> _stage;
    bool _inHeadset;
    std::shared_ptr<IRoleplayShell> _shell;
    std::unique_ptr<AiConversation::AnamTranscriptPanel> _transcript;
    std::unique_ptr<Player::OverlayDocument> _transcriptDocument;
    std::shared_ptr<UI::DragScrollManipulator> _dragScroll;
    AiConversation::SidePanelPlacement _transcriptPlace;
    std::unique_ptr<RoleplayTimerPanel> _timer;
    std::unique_ptr<Player::OverlayDocument> _timerDocument;
    std::unique_ptr<Player::OverlayDocument> _closeDocument;
    Toolkit::Ref<> _closeBar;
    Toolkit::Ref<> _closeButton;
    float _closeReserveScreenFraction = 0;
    float _closeGapScreenFraction = 0;
    std::unique_ptr<Player::OverlayDocument> _echoNotice;
    std::unique_ptr<Player::OverlayDocument> _startingNotice;
    Toolkit::Ref<Toolkit::Label> _startingText;
    Subscriptions _startingEvents;
    bool _echoNoticed = false;
    std::unique_ptr<AiConversationDebugPanel> _debug;
    std::unique_ptr<Player::OverlayDocument> _debugDocument;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Application
