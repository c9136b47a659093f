#include "AiConversation/Conversation/PersonaHangUp.h"

namespace ViviruZI::AiConversation {

bool PersonaHangUp::Request(Duration now)
{
    if (_requested)
        return false;
    _requested = now;
    return true;
}

PersonaHangUp::Verdict PersonaHangUp::Tick(Duration now, bool avatarAudible)
{
    if (!_requested)
        return Verdict::Wait;
    const Duration since = now - *_requested;
    if (since >= HardStop)
        return Verdict::GoodbyeNeverFinished;
    if (avatarAudible) {
        _lastHeard = now;
        return Verdict::Wait;
    }
    if (since < GoodbyeStart)
        return Verdict::Wait;
    // An avatar that never made a sound is hung up on as soon as the goodbye had its time.
    return !_lastHeard || now - *_lastHeard >= Silence ? Verdict::GoodbyeOver : Verdict::Wait;
}

} // namespace ViviruZI::AiConversation
