/*
 * Counts a conversation down to its cap from the wall time passed in. Cap and start may come in
 * either order, and until both are there `Tick` reports nothing. Each tick works from the time
 * left, so a long gap between ticks loses no notice.
 */
#include "AiConversation/Conversation/ConversationCountdown.h"

#include <algorithm>

namespace ViviruZI::AiConversation {

void ConversationCountdown::SetCap(std::optional<Duration> cap)
{
    if (cap)
        _cap = cap;
}

std::optional<Duration> ConversationCountdown::SinceStart(WallTime now) const
{
    if (!_start)
        return std::nullopt;
    // A wall clock set back to before the start would give a negative time.
    return std::max(Duration{}, std::chrono::duration_cast<Duration>(now - *_start));
}

std::optional<Duration> ConversationCountdown::Left(WallTime now) const
{
    const auto since = SinceStart(now);
    if (!_cap || !since)
        return std::nullopt;
    return std::max(Duration{}, *_cap - *since);
}

bool ConversationCountdown::InGrace(WallTime now) const
{
    const auto since = SinceStart(now);
    // With a cap of 300 s, true from 295 s on.
    return _cap && since && *since >= *_cap - Grace;
}

ConversationCountdown::Reached ConversationCountdown::Tick(WallTime now)
{
    const auto left = Left(now);
    if (!left)
        return {};
    Reached reached;
    // A first tick with 8 s left gives both notices at once.
    if (*left <= MinuteNotice && !_minuteNoticeGiven)
        reached.MinuteLeft = _minuteNoticeGiven = true;
    if (*left <= EndNotice && !_endNoticeGiven)
        reached.AboutToEnd = _endNoticeGiven = true;
    // Unlike the notices, this is reported again on later ticks.
    reached.TimeUp = *left <= Duration{};
    return reached;
}

} // namespace ViviruZI::AiConversation
