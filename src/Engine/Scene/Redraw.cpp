/*
 * Keeps one request flag that starts raised, so that a first frame counts as changed without being
 * asked for.
 */
#include "Engine/Scene/Redraw.h"

#include <utility>

namespace ViviruZI::Engine {

namespace {
bool redrawRequested = true;
}

void RequestRedraw()
{
    redrawRequested = true;
}

bool IsRedrawRequested()
{
    return redrawRequested;
}

bool TakeRedrawRequest()
{
    return std::exchange(redrawRequested, false);
}

} // namespace ViviruZI::Engine
