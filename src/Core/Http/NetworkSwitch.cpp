/*
 * Keeps one flag for the process and raises an event when it flips.
 */
#include "Core/Http/NetworkSwitch.h"

#include <utility>

namespace ViviruZI::inline Core {
namespace {

bool isOffline = false;

}

bool NetworkSwitch::IsOffline()
{
    return isOffline;
}

void NetworkSwitch::SetOffline(bool offline)
{
    // The flag changes before the event, so handlers that ask IsOffline see the new value.
    if (std::exchange(isOffline, offline) != offline) {
        Changed().Raise(offline);
    }
}

Event<bool>& NetworkSwitch::Changed()
{
    static Event<bool> changed;
    return changed;
}

} // namespace ViviruZI::inline Core
