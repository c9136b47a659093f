#pragma once

#include <string>

namespace ViviruZI::AiConversation {

/// A status line for the trainee, with what it is about, so that the room can say it in the trainee's language. The
/// text is the session's own, in English, for the log and the developer's tools.
struct ConversationStatus {
    enum class Topic {
        /// The line is cleared: the service gave a slot after all.
        None,
        /// The service has no free slot and is asked again.
        WaitingForSlot,
        MinuteLeft,
        AboutToEnd,
    };
    Topic About = Topic::None;
    std::string Text;
};

} // namespace ViviruZI::AiConversation
