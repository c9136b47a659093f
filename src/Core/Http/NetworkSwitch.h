#pragma once

#include "Core/Event.h"

namespace ViviruZI::inline Core {

/// Takes the whole process off the network, as pulling the cable would: running transfers break, new ones fail and
/// the reachability checker notices at once. Scripts and tests use it. Main thread only.
class NetworkSwitch {
public:
    static bool IsOffline();
    static void SetOffline(bool offline);

    /// Raised with the new value of `IsOffline`.
    static Event<bool>& Changed();
};

} // namespace ViviruZI::inline Core
