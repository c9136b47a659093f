#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Result.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Application {
class AppBootstrap;
}

namespace ViviruZI::Platform {
class IContentService;
class PlatformClient;
} // namespace ViviruZI::Platform

namespace ViviruZI::DevTools {

/// One smoke test of the platform layer, run once when the component starts: a demo sign-in, a sign-in with the
/// login code when there is one, and the scenario, client and course catalogues. Every step goes to the log as a line
/// that begins "[TEST] ", and the lists that the steps found under them, in the category "TEST". The code itself is
/// never logged, and of the user's e-mail address only a masked form.
class BootstrapTestRunner : public Engine::Component {
public:
    BootstrapTestRunner(Engine::Handle<Application::AppBootstrap> bootstrap, std::string loginCode);

    /// Raised once, at the end of the run, with the steps that failed: empty when every step passed.
    Event<const std::vector<std::string>&> Finished;

private:
    void Start() override;

    Task<> RunAsync();
    /// False when the run has to end here.
    Task<bool> RunStepsAsync();
    Task<bool> SignInWithDemoAsync();
    Task<> SignInWithCodeAsync();
    template <class Entry>
    using Fetch = Task<Result<std::vector<Entry>>> (Platform::IContentService::*)(CancellationToken);

    /// One list of the catalogue; `what` names it, as "Scenarios".
    template <class Entry>
    Task<bool> FetchAsync(std::string what, Fetch<Entry> fetch, std::string (*describe)(const Entry&));
    void Fail(std::string step);

    Engine::Handle<Application::AppBootstrap> _bootstrap;
    std::string _loginCode;
    /// Held from the start of the run until its end.
    std::shared_ptr<Platform::PlatformClient> _platform;
    std::string _step;
    std::vector<std::string> _failedSteps;
};

} // namespace ViviruZI::DevTools
