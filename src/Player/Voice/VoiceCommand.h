#pragma once

#include <functional>
#include <string>

namespace ViviruZI::Player {

/// A phrase that runs an action when it is heard, such as "Next" on a media panel.
struct VoiceCommand {
    std::string Phrase;
    std::function<void()> OnMatch;
};

} // namespace ViviruZI::Player
