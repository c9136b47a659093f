/*
 * Creates the namespace-scope object that registers `TestUI`, wrapped in `PlatformHostTool`, as
 * the tool "platform-ui".
 */
#include "PlatformHost.h"
#include "TestUI.h"

namespace ViviruZI::DevTools {
namespace {

const RegisterTool<PlatformHostTool<TestUI>>
    registration("platform-ui", "Signs in by every road, and downloads, updates and deletes scenarios");

} // namespace
} // namespace ViviruZI::DevTools
