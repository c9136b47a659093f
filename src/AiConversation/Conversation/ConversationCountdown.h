#pragma once

#include "Core/Time/Clock.h"

#include <optional>

namespace ViviruZI::AiConversation {

/// The duration cap of one conversation, counted on the wall clock from the moment the call was negotiated, so that
/// time spent away from the app counts too: what is left, the two notices on the way, and the grace before the cap in
/// which any ending counts as the time being up.
class ConversationCountdown {
public:
    using WallTime = std::chrono::system_clock::time_point;

    static constexpr Duration MinuteNotice = 60s;
    static constexpr Duration EndNotice = 10s;
    static constexpr Duration Grace = 5s;

    /// Nothing to count without it; an absent cap keeps the one there was.
    void SetCap(std::optional<Duration> cap);
    void Start(WallTime at) { _start = at; }

    /// Absent until the count has started.
    std::optional<Duration> SinceStart(WallTime now) const;
    /// Absent without a cap or before the start; never below zero.
    std::optional<Duration> Left(WallTime now) const;
    /// Whether an ending at this moment is the time's being up.
    bool InGrace(WallTime now) const;

    /// What the count reached in one tick: each notice once, and the end of the time once it has come.
    struct Reached {
        bool MinuteLeft = false;
        bool AboutToEnd = false;
        bool TimeUp = false;
    };
    Reached Tick(WallTime now);

private:
    std::optional<Duration> _cap;
    std::optional<WallTime> _start;
    bool _minuteNoticeGiven = false;
    bool _endNoticeGiven = false;
};

} // namespace ViviruZI::AiConversation
