#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace ViviruZI::AiConversation {

/// A fragment of what someone said, as the transcript shows it.
struct SpokenLine {
    /// "persona", or "user" for the trainee, as the service names the side.
    std::string Role;
    std::string Text;
};

/// The text of one turn so far, under the key that the transcript panel keeps it by.
struct SpokenTurn {
    /// Such as "persona#3".
    std::string Key;
    std::string Role;
    std::string Text;
};

/// The turns of a conversation while they are being spoken: the service sends each turn as fragments, with a message
/// id or, for some, without one; a turn is open until its last fragment came.
class ConversationTranscript {
public:
    /// The most text that one turn holds. A spoken turn of several minutes is a few thousand bytes; past this the
    /// service floods, and the rest of the turn is dropped rather than each fragment costing more than the last.
    static constexpr std::size_t MaxTurnBytes = 32 * 1024;

    struct Added {
        /// The turn with all its text so far; none when the fragment was dropped.
        std::optional<SpokenTurn> Turn;
        /// The fragment was the first of its turn to be dropped for the turn's size.
        bool FirstDropped = false;
    };

    /// The key of the turn that a fragment belongs to. Without a message id the fragment continues the open turn of
    /// its role; otherwise a known id keeps its key, and a new one starts the next turn.
    std::string KeyFor(const std::string& role, const std::string& messageId);
    /// Adds a fragment to its turn, unless the turn would grow past `MaxTurnBytes`.
    Added Add(const std::string& key, const std::string& role, const std::string& content);
    /// The turn's last fragment came: it is forgotten.
    void Close(const std::string& key);

private:
    struct Turn {
        std::string Text;
        std::string MessageId;
        bool Full = false;
    };

    std::map<std::string, Turn> _turns;
    std::unordered_map<std::string, std::string> _keysByMessageId;
    std::string _openRole;
    std::string _openKey;
    int _count = 0;
};

} // namespace ViviruZI::AiConversation
