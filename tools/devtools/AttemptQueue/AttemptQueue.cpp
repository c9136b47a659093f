#include "AttemptQueueHost.h"
#include "PlatformHost.h"

namespace ViviruZI::DevTools {
namespace {

const RegisterTool<PlatformHostTool<AttemptQueueHost>>
    registration("attempt-queue", "Lists the queued results, ages their tokens and delivers them");

} // namespace
} // namespace ViviruZI::DevTools
