#pragma once

#include "Core/Time/Clock.h"
#include "Core/Time/DateTime.h"

#include <optional>
#include <string>

namespace ViviruZI::AiConversation {

/// The first moments of the persona's voice, each measured once for the log: the speaker's first stir and its first
/// audible sound after the connection, when the persona's first words began against the moment the media came up,
/// before which they are lost, and what it had said by the time its first sound arrived.
class FirstSound {
public:
    struct Heard {
        bool Stirred = false;
        bool Audible = false;
    };
    /// Each frame until the voice was audible: what was heard for the first time now.
    Heard Listen(float level, float audibleFloor);
    bool WasAudible() const { return _audible; }

    /// The persona's first fragment once the media is up: how long before that moment its words began (negative when
    /// after). Absent after the first fragment, and when the fragment carried no time.
    std::optional<Duration> WordsBeforeTheMedia(std::optional<DateTime> began, DateTime mediaUp);

    /// What of the persona's words is kept: a flood of them says no more of the first sound than its start.
    static constexpr std::size_t MaxWordsBytes = 32 * 1024;
    /// Each fragment of the persona's: its words are kept up to the bound, for the log of its first sound.
    void Said(const std::string& words);
    const std::string& WordsSoFar() const { return _words; }

private:
    bool _stirred = false;
    bool _audible = false;
    bool _wordsMeasured = false;
    std::string _words;
};

} // namespace ViviruZI::AiConversation
