#pragma once

#include <memory>

namespace ViviruZI::Platform {
class PlatformClient;
}

namespace ViviruZI::Application {

/// Rests the platform's polling while the application is in the background, and catches up when it is back.
class AppLifecycle {
public:
    explicit AppLifecycle(std::shared_ptr<Platform::PlatformClient> platform) : _platform(std::move(platform)) {}

    void Pause();
    void Resume();

private:
    std::shared_ptr<Platform::PlatformClient> _platform;
    bool _deviceWasPolling = false;
    bool _contentWasPolling = false;
};

} // namespace ViviruZI::Application
