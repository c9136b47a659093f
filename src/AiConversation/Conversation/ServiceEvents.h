#pragma once

#include "Core/Json/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ViviruZI::AiConversation {

/// How the avatar service's events read: their kinds, their digest for the developer's panel, the trainee's roles
/// and the hang-up's markup.
namespace ServiceEvents {

inline constexpr const char* Speech = "speechText";
inline constexpr const char* Reasoning = "reasoningText";
inline constexpr const char* HangUpTool = "end_conversation";

/// The first of the object's own string values that names a known event; empty when none does.
std::string KindOf(const JsonValue& object);
/// The fields of a message worth a look, "name=value" each; the start of a message that is no JSON.
std::string DigestOf(const std::string& text);
/// A notice's payload as text: a string as it is, anything else as JSON.
std::string PayloadText(const JsonValue& payload);
bool IsTrainee(const std::string& role);
/// The persona's words without the markup of its hang-up.
std::string StripHangUpMarkup(std::string text);
/// The text cut to `length`, with the ellipsis where it was cut.
std::string Cut(const std::string& text, size_t length, std::string_view ellipsis);

} // namespace ServiceEvents

/// How many of the service's events the log has told: the raw text of the first few channel messages, and the first
/// events of other kinds, so that a chatty service fills the log with its first few only.
class ServiceEventTally {
public:
    static constexpr int RawChannelMessagesToLog = 4;
    static constexpr int OtherEventsToLog = 25;
    static constexpr int DroppedMessagesToLog = 4;

    /// The number of a channel message to log whole, while there are any to log.
    std::optional<int> NextChannelMessage();
    /// The running number of another event, and whether it is one to log.
    std::pair<int, bool> NextOtherEvent();
    /// Whether a channel message that is dropped is one to log.
    bool NextDroppedMessage();

private:
    int _channelMessagesLogged = 0;
    int _otherEvents = 0;
    int _droppedMessages = 0;
};

} // namespace ViviruZI::AiConversation
