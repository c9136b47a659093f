#pragma once

#include <string>

namespace ViviruZI::AiConversation {

/// Something the avatar service told the conversation besides speech, for the developer's panel and the echo notice.
struct ServerNotice {
    /// The event's kind, such as "toolCallStarted", "warning" or "socket:mystery"; "unnamed" without one.
    std::string Kind;
    /// Its fields worth a look, "name=value" each, or a short text.
    std::string Detail;
};

} // namespace ViviruZI::AiConversation
