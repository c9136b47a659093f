#include "AiConversation/CallClock.h"

#include "Engine/Runtime/Time.h"

namespace ViviruZI::AiConversation {

Duration FrameTime()
{
    return FromSeconds(Engine::Time::UnscaledTime());
}

Duration RealTime()
{
    return FromSeconds(Engine::Time::RealtimeSinceStartup());
}

} // namespace ViviruZI::AiConversation
