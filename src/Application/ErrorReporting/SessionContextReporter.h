#pragma once

#include "Core/Subscription.h"

#include <memory>

namespace ViviruZI::Platform {
class PlatformClient;
}

namespace ViviruZI::Application {

/// Keeps what crash reports say about the session, the network and the downloads current, for as long as it lives.
class SessionContextReporter {
public:
    explicit SessionContextReporter(std::shared_ptr<Platform::PlatformClient> platform);
    SessionContextReporter(const SessionContextReporter&) = delete;
    SessionContextReporter& operator=(const SessionContextReporter&) = delete;

    /// Takes a snapshot now, and again every quarter of a minute.
    void UpdateContextSnapshot();

private:
    std::shared_ptr<Platform::PlatformClient> _platform;
    Subscription _registrationChanges;
    Subscription _nextSnapshot;
};

} // namespace ViviruZI::Application
