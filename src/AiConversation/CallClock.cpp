/*
 * Gives the clock's present reading as a duration since its epoch.
 */
#include "AiConversation/CallClock.h"

namespace ViviruZI::AiConversation {

Duration CallTime()
{
    return Clock::Now().time_since_epoch();
}

} // namespace ViviruZI::AiConversation
