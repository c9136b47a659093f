/*
 * Reads the service's messages for the log and the developer's panel, and cleans the persona's
 * words of hang-up markup. The functions keep no state; the tally beside them counts what was
 * logged, each kind of message on its own counter.
 */
#include "AiConversation/Conversation/ServiceEvents.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ViviruZI::AiConversation {

namespace {

constexpr std::array knownEvents{
    "speechText",     "reasoningText",     "clientToolEvent", "toolCallStarted",        "toolCallCompleted",
    "toolCallFailed", "userSpeechStarted", "userSpeechEnded", "directorNoteCueApplied", "personaConfigUpdateApplied"};
constexpr std::array interestingFields{"tool_name", "event_name", "cue_tag", "reason", "message", "role", "state"};

} // namespace

namespace ServiceEvents {

std::string KindOf(const JsonValue& object)
{
    if (!object.IsObject())
        return {};
    // The values are searched, not the keys, so the event is found whichever field carries its
    // name.
    for (const auto& [key, value] : object.AsObject())
        if (value.IsString() && std::ranges::find(knownEvents, value.AsString()) != knownEvents.end())
            return value.AsString();
    return {};
}

std::string Cut(const std::string& text, size_t length, std::string_view ellipsis)
{
    return text.size() <= length ? text : text.substr(0, length) + std::string(ellipsis);
}

std::string DigestOf(const std::string& text)
{
    auto message = JsonValue::TryParse(text);
    if (!message)
        return Cut(text, 90, "...");
    const auto& data = (*message)["data"];
    // The fields come from the "data" object when there is one, otherwise from the message itself.
    const auto& fields = data.IsObject() ? data : *message;
    std::vector<std::string> parts;
    for (const char* name : interestingFields) {
        const auto* value = fields.Find(name);
        if (value && !value->IsObject() && !value->IsArray() && !value->IsNull() && !value->ToText().empty())
            parts.push_back(std::string(name) + "=" + value->ToText());
    }
    return Join(parts, " ");
}

std::string PayloadText(const JsonValue& payload)
{
    if (payload.IsString())
        return payload.AsString();
    if (payload.IsNull())
        return {};
    return payload.Dump(JsonFormat::Indented);
}

bool IsTrainee(const std::string& role)
{
    return EqualsIgnoreCase(role, "user") || EqualsIgnoreCase(role, "trainee");
}

std::string StripHangUpMarkup(std::string text)
{
    if (text.empty())
        return text;
    // The longest forms go first: taking out the bare word first would turn "(end_conversation)"
    // into a leftover "()".
    for (const char* markup : {"(end_conversation)", "end_conversation()", "end_conversation"})
        text = ReplaceAll(text, markup, "");
    return Trim(text);
}

} // namespace ServiceEvents

std::optional<int> ServiceEventTally::NextChannelMessage()
{
    // The count stops at the limit, so the numbers run from 1 to 4 and then none is given.
    if (_channelMessagesLogged >= RawChannelMessagesToLog)
        return std::nullopt;
    return ++_channelMessagesLogged;
}

bool ServiceEventTally::NextDroppedMessage()
{
    return ++_droppedMessages <= DroppedMessagesToLog;
}

std::pair<int, bool> ServiceEventTally::NextOtherEvent()
{
    // This count goes on past the limit: the 26th event gives {26, false}.
    ++_otherEvents;
    return {_otherEvents, _otherEvents <= OtherEventsToLog};
}

} // namespace ViviruZI::AiConversation
