#pragma once

#include <string_view>

namespace ViviruZI::AiConversation {

/// Why a conversation ended. The names match the platform's role-play end reasons.
enum class ConversationEnding { TraineeLeft = 0, PersonaEnded = 1, TimeUp = 2, SilenceTimeout = 3, ConnectionLost = 4 };

std::string_view NameOf(ConversationEnding ending);

} // namespace ViviruZI::AiConversation
