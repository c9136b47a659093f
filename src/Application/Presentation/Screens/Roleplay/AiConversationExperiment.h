#pragma once

#include "AiConversation/ConversationEnding.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayIntroPanel.h"
#include "Data/Roleplay/RoleplayAttempt.h"

#include <functional>
#include <memory>
#include <string>

namespace ViviruZI::AppConfig {
struct RuntimeSettings;
}

namespace ViviruZI::Application {

class IRoleplayShell;

/// The AI role-play room, of which there is one: it takes the trainee out of the menu, shows the introduction card or
/// the conversation stage with its overlays, and reports the end of a conversation with its reason. After a
/// conversation with an end callback the room is held, so that the caller can show the verdict in it, until
/// `LeaveRoom` gives the menu back.
class AiConversationExperiment {
public:
    using EndedCallback = std::function<void(RoleplayEndReason)>;
    using Callback = std::function<void()>;

    static constexpr float PlayerSphereRadius = 5.0f;
    static constexpr float ScreenScale = 0.5f;
    static constexpr float MenuFadeSeconds = 0.22f;

    /// The application registers itself; without one, entries run at once and nothing is held.
    static void SetShell(std::shared_ptr<IRoleplayShell> shell);
    /// The avatar service's REST API.
    static void SetApiBase(std::string apiBase);

    /// `onSettled`, when given, hears the end reason as soon as it is known, which for a persona that hangs up is
    /// before its goodbye; `onEnded` follows once the stage has closed, with the same reason.
    static bool OpenRoleplay(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                             std::string sessionToken, int maxDurationSeconds, EndedCallback onEnded,
                             std::string openingLine, EndedCallback onSettled = {});
    static bool EnterIntroduction(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                                  const RoleplayIntroPanel::Data* data, Callback onStart, Callback onLeave);
    static bool OpenRoleplayInRoom(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics,
                                   std::string sessionToken, int maxDurationSeconds, EndedCallback onEnded,
                                   std::string openingLine, EndedCallback onSettled = {});
    static void IntroductionBusy();
    static void IntroductionFailed(const std::string& message, bool canRetry);
    static bool IntroductionUp();
    static bool Busy();
    static bool RoomHeld();
    static bool IsOpen();
    static void LeaveRoom();
    static void OnViewRecentred();
    static void Note(const std::string& what, const std::string& detail);
    /// A dry run with a still picture and sample turns; closes an open stage.
    static void TogglePreview(const AppConfig::RuntimeSettings* settings, std::shared_ptr<IHapticService> haptics);
    /// Shows the developer's panel of server events beside the picture in later conversations.
    static void SetShowServerEvents(bool show);

    static RoleplayEndReason ToEndReason(AiConversation::ConversationEnding ending);
};

} // namespace ViviruZI::Application
