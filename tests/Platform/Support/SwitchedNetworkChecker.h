#pragma once

#include "Core/Http/NetworkSwitch.h"
#include "Data/Services/INetworkChecker.h"

namespace ViviruZI::Testing {

/// Follows the network switch without probing, so that it adds no requests and no timers to a test.
class SwitchedNetworkChecker final : public INetworkChecker {
public:
    bool IsConnected() const override { return !NetworkSwitch::IsOffline(); }

private:
    Subscription _following =
        NetworkSwitch::Changed().Subscribe([this](bool offline) { OnConnectivityChanged.Raise(!offline); });
};

} // namespace ViviruZI::Testing
