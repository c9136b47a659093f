#pragma once

#include "Core/Event.h"

namespace ViviruZI::inline Data {

class INetworkChecker {
public:
    virtual ~INetworkChecker() = default;

    /// True until the first check has finished.
    virtual bool IsConnected() const = 0;

    /// Raised with the new state, and only when it flips.
    Event<bool> OnConnectivityChanged;
};

} // namespace ViviruZI::inline Data
