/*
 * Sorts fragments of speech into turns. KeyFor picks the key, Add grows the text under it, and
 * Close forgets both once the last fragment is in, so each fragment passes through them in that
 * order. The counter is not reset by Close, so a closed turn's key is not given out again.
 */
#include "AiConversation/Conversation/ConversationTranscript.h"

namespace ViviruZI::AiConversation {

std::string ConversationTranscript::KeyFor(const std::string& role, const std::string& messageId)
{
    if (messageId.empty() && role == _openRole && !_openKey.empty())
        return _openKey;
    // A known id does not become the open turn again: fragments without an id still go to the turn
    // started last.
    if (!messageId.empty())
        if (auto known = _keysByMessageId.find(messageId); known != _keysByMessageId.end())
            return known->second;
    auto key = role + "#" + std::to_string(++_count);
    if (!messageId.empty()) {
        _keysByMessageId.emplace(messageId, key);
        _turns[key].MessageId = messageId;
    }
    _openKey = key;
    _openRole = role;
    return key;
}

ConversationTranscript::Added ConversationTranscript::Add(const std::string& key, const std::string& role,
                                                          const std::string& content)
{
    auto& turn = _turns[key];
    if (turn.Text.size() + content.size() > MaxTurnBytes)
        return {std::nullopt, !std::exchange(turn.Full, true)};
    turn.Text += content;
    return {SpokenTurn{key, role, turn.Text}};
}

void ConversationTranscript::Close(const std::string& key)
{
    if (auto turn = _turns.find(key); turn != _turns.end()) {
        // A turn without an id looks up the empty string here, which KeyFor never stores.
        if (auto entry = _keysByMessageId.find(turn->second.MessageId);
            entry != _keysByMessageId.end() && entry->second == key)
            _keysByMessageId.erase(entry);
        _turns.erase(turn);
    }
    if (key == _openKey) {
        _openKey.clear();
        _openRole.clear();
    }
}

} // namespace ViviruZI::AiConversation
