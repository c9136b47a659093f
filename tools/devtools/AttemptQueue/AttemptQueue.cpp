/*
 * Registers the "attempt-queue" tool through a static object, with `AttemptQueueHost` as its
 * component.
 */
#include "AttemptQueueHost.h"
#include "PlatformHost.h"

namespace ViviruZI::DevTools {
namespace {

const RegisterTool<PlatformHostTool<AttemptQueueHost, true>>
    registration("attempt-queue", "Lists the player's queued results, ages their tokens and delivers them");

} // namespace
} // namespace ViviruZI::DevTools
