#pragma once

#include <atomic>
#include <string>

namespace ViviruZI::AiConversation {

/// The line with which we open the conversation for the persona, when the platform gives one. It is asked for once,
/// when the avatar's picture shows, and the trainee's microphone is held until it is out, so that the persona is not
/// interrupted before it has spoken.
class OpeningLine {
public:
    /// An empty text: the persona opens by itself, and nothing is held.
    void Set(std::string text);
    const std::string& Text() const { return _text; }

    /// True the first time, when there is a line to speak.
    bool Ask();
    bool HoldsMicrophone() const { return _holdsMicrophone; }
    /// True when the microphone was held until now.
    bool ReleaseMicrophone();

private:
    std::string _text;
    bool _asked = false;
    /// Read on the microphone's own thread.
    std::atomic<bool> _holdsMicrophone = false;
};

} // namespace ViviruZI::AiConversation
