#pragma once

#include <string>

namespace ViviruZI::AiConversation {

/// The line with which we open the conversation for the persona, when the platform gives one. It is asked for once,
/// when the avatar's picture shows; the trainee's microphone is held until it is out, so that the persona is not
/// interrupted before it has spoken.
class OpeningLine {
public:
    /// An empty text: the persona opens by itself.
    void Set(std::string text);
    const std::string& Text() const { return _text; }

    /// True the first time, when there is a line to speak.
    bool Ask();

private:
    std::string _text;
    bool _asked = false;
};

} // namespace ViviruZI::AiConversation
