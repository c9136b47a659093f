#pragma once

#include "Core/Time/Clock.h"

#include <optional>

namespace ViviruZI::AiConversation {

/// The persona's wish to hang up, and the wait for its goodbye to end: the call ends once the avatar has fallen quiet
/// after the goodbye had its time to start, or when the goodbye never ends. Times are the call's (`CallTime`).
class PersonaHangUp {
public:
    static constexpr Duration GoodbyeStart = 4s;
    static constexpr Duration Silence = 1200ms;
    static constexpr Duration HardStop = 25s;

    /// Only the first request counts: true when this was it.
    bool Request(Duration now);
    bool IsRequested() const { return _requested.has_value(); }

    enum class Verdict { Wait, GoodbyeOver, GoodbyeNeverFinished };
    /// Each frame once requested.
    Verdict Tick(Duration now, bool avatarAudible);

private:
    std::optional<Duration> _requested;
    std::optional<Duration> _lastHeard;
};

} // namespace ViviruZI::AiConversation
