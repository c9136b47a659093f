#include "AiConversation/Conversation/ConversationTranscript.h"

#include <algorithm>

namespace ViviruZI::AiConversation {

using KeyOfMessage = std::pair<std::string, std::string>;

std::string ConversationTranscript::KeyFor(const std::string& role, const std::string& messageId)
{
    if (messageId.empty() && role == _openRole && !_openKey.empty())
        return _openKey;
    if (!messageId.empty()) {
        auto known = std::ranges::find(_keysByMessageId, messageId, &KeyOfMessage::first);
        if (known != _keysByMessageId.end())
            return known->second;
    }
    auto key = role + "#" + std::to_string(++_count);
    if (!messageId.empty())
        _keysByMessageId.emplace_back(messageId, key);
    _openKey = key;
    _openRole = role;
    return key;
}

SpokenTurn ConversationTranscript::Add(const std::string& key, const std::string& role, const std::string& content)
{
    return {key, role, _texts[key] += content};
}

void ConversationTranscript::Close(const std::string& key)
{
    _texts.erase(key);
    if (key == _openKey) {
        _openKey.clear();
        _openRole.clear();
    }
    auto entry = std::ranges::find(_keysByMessageId, key, &KeyOfMessage::second);
    if (entry != _keysByMessageId.end())
        _keysByMessageId.erase(entry);
}

} // namespace ViviruZI::AiConversation
