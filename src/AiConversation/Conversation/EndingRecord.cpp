/*
 * Keeps the first ending: after Settle(PersonaEnded), Record(TimeUp) records PersonaEnded and
 * returns false.
 */
#include "AiConversation/Conversation/EndingRecord.h"

namespace ViviruZI::AiConversation {

bool EndingRecord::Settle(ConversationEnding ending)
{
    if (_settled)
        return false;
    _settled = ending;
    return true;
}

bool EndingRecord::Record(ConversationEnding ending)
{
    _recorded = _settled.value_or(ending);
    return Settle(_recorded);
}

} // namespace ViviruZI::AiConversation
