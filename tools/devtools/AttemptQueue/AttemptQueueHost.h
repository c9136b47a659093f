#pragma once

#include "Core/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "UI/Screens/Debug/VRAttemptQueueDebugPanel.h"

#include <chrono>
#include <memory>
#include <optional>

namespace ViviruZI::Application {
class AppBootstrap;
}

namespace ViviruZI::Platform {
class IEventService;
}

namespace ViviruZI::DevTools {

/// Shows the attempt queue of the data root, in front of the viewer in a headset and on the screen otherwise, and
/// connects the panel's buttons to the event service once the platform client is published.
class AttemptQueueHost : public Engine::Component {
public:
    static constexpr const char* NodeName = "Attempt queue";

    explicit AttemptQueueHost(Engine::Handle<Application::AppBootstrap> bootstrap);

    /// The age of a queued attempt, in its largest whole unit: "42 s", "5 min", "3 h", "2 d".
    static std::string DescribeAge(std::chrono::duration<double> age);

private:
    void Start() override;

    Task<> ConnectAsync();
    void PlacePanel();
    Task<> RefreshAsync();
    Task<> ExpireTokensAsync();
    Task<> FlushAsync();
    /// Runs one action at a time; a press while one runs is ignored.
    void Run(Task<> (AttemptQueueHost::*action)());
    Task<> RunAsync(Task<> (AttemptQueueHost::*action)());

    Engine::Handle<Application::AppBootstrap> _bootstrap;
    std::shared_ptr<Platform::IEventService> _events;
    std::optional<UI::VRAttemptQueueDebugPanel> _panel;
    Subscriptions _presses;
    bool _isBusy = false;
};

} // namespace ViviruZI::DevTools
