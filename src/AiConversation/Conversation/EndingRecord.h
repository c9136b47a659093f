#pragma once

#include "AiConversation/Conversation/ConversationEnding.h"

#include <optional>

namespace ViviruZI::AiConversation {

/// Why the conversation ended: settled once, as early as it is known (a persona that asks to hang up settles it ahead
/// of its goodbye), and recorded when the call is over, as the settled ending wherever there is one: the platform was
/// told that one first, and keeps the first end it hears.
class EndingRecord {
public:
    /// Only the first counts: true when this was it.
    bool Settle(ConversationEnding ending);
    /// The call is over, for this reason unless one was settled before. True when this settled it.
    bool Record(ConversationEnding ending);

    /// Who left, until the call is over.
    ConversationEnding Recorded() const { return _recorded; }
    std::optional<ConversationEnding> Settled() const { return _settled; }

private:
    ConversationEnding _recorded = ConversationEnding::TraineeLeft;
    std::optional<ConversationEnding> _settled;
};

} // namespace ViviruZI::AiConversation
