/*
 * Runs the smoke test as one coroutine whose steps follow each other: wait for the platform
 * client, sign in with the demo, sign in with a code if there is one, then fetch three lists.
 * _step names the step in progress, so that an exception can be put down to it, and _failedSteps
 * gathers what Finished hands over at the end. A step returns false to end the run, whereas the
 * code sign-in merely records its failure. If the component is destroyed on the way, the run stops
 * without raising Finished.
 */
#include "BootstrapTestRunner.h"

#include "../LogCategories.h"
#include "Application/Bootstrap/AppBootstrap.h"
#include "Core/Async/Waits.h"
#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Internal/SecretMask.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IContentService.h"

#include <fmt/ranges.h>

namespace ViviruZI::DevTools {

using namespace Platform;

BootstrapTestRunner::BootstrapTestRunner(Engine::Handle<Application::AppBootstrap> bootstrap, std::string loginCode)
    : _bootstrap(std::move(bootstrap)), _loginCode(std::move(loginCode))
{
}

void BootstrapTestRunner::Start()
{
    // Nobody awaits the task, so RunAsync turns exceptions from the steps into failed steps
    // itself.
    RunAsync().Forget();
}

Task<> BootstrapTestRunner::RunAsync()
{
    try {
        if (!_bootstrap)
            throw std::logic_error("The runner has no bootstrap to take the platform client from");
        // Start-up restores the session and checks the network first, which takes many frames.
        const Engine::Handle<Application::AppBootstrap> bootstrap = _bootstrap;
        // The wait ends when the client is there, when start-up has failed or when the bootstrap
        // is gone. In the last two cases RunStepsAsync finds no client and reports "Start-up". The
        // condition holds its own copy of the handle and does not reach through this.
        co_await WaitUntil([bootstrap] { return !bootstrap || bootstrap->GetPlatform() || bootstrap->Failure(); },
                           DestroyToken());
        // True means that the run got to its end, not that it passed: after a failed code sign-in
        // the fetches can still succeed, so _failedSteps decides on the message.
        if (co_await RunStepsAsync()) {
            if (_failedSteps.empty())
                Log::Info(Logs::TEST, "=== All tests passed ===");
            _platform.reset();
        }
    } catch (const OperationCanceled&) {
        // Cancellation is not a failure, so it is caught apart from the other exceptions and
        // leaves without a verdict.
        co_return;
    } catch (const std::exception& error) {
        // _step is empty until the demo sign-in begins, so an exception before that counts as
        // "Start-up".
        Log::Error(Logs::TEST, "{} stopped on an exception: {}", _step.empty() ? "The run" : _step, error.what());
        Fail(_step.empty() ? "Start-up" : _step);
    }
    if (!_failedSteps.empty())
        Log::Error(Logs::TEST, "=== Failed: {} ===", fmt::join(_failedSteps, ", "));
    // Reached after success, a failed step or an exception alike, so a listener gets a verdict on
    // each path except cancellation.
    Finished.Raise(_failedSteps);
}

Task<bool> BootstrapTestRunner::RunStepsAsync()
{
    _platform = _bootstrap ? _bootstrap->GetPlatform() : nullptr;
    if (!_platform) {
        Log::Error(Logs::TEST, "PlatformClient not ready");
        Fail("Start-up");
        co_return false;
    }
    // The demo sign-in is required: without it neither the code sign-in nor the fetches are tried.
    if (!co_await SignInWithDemoAsync())
        co_return false;
    if (!_loginCode.empty())
        co_await SignInWithCodeAsync();
    // The operator && stops at the first list that fails. If "Clients" fails, "Courses" is not
    // requested, and "Fetching Clients" is the one fetch among the failed steps.
    co_return co_await FetchAsync<ScenarioSummary>("Scenarios", &IContentService::GetScenariosAsync,
                                                   [](const ScenarioSummary& scenario) {
                                                       return fmt::format("{} (id={}, draftId={})", scenario.Name,
                                                                          scenario.Id, scenario.DraftId);
                                                   }) &&
        co_await FetchAsync<ClientData>("Clients", &IContentService::GetClientsAsync,
                                        [](const ClientData& client) {
                                            return fmt::format("{} (id={})", client.AppTitle.value_or(""), client.Id);
                                        }) &&
        co_await FetchAsync<CourseData>("Courses", &IContentService::GetCoursesAsync, [](const CourseData& course) {
            return fmt::format("{} (id={})", course.Name, course.Id);
        });
}

Task<bool> BootstrapTestRunner::SignInWithDemoAsync()
{
    _step = "Demo Login";
    Log::Info(Logs::TEST, "=== Starting Demo Login ===");
    const auto signIn = co_await _platform->Auth()->AuthenticateWithDemoAsync();
    // Ends the run here if the component was destroyed during the sign-in, before the result is
    // logged or recorded.
    DestroyToken().ThrowIfCancellationRequested();
    if (!signIn.IsSuccess) {
        Log::Error(Logs::TEST, "Demo login failed: {}", signIn.Error);
        Fail(_step);
        co_return false;
    }
    Log::Info(Logs::TEST, "Demo login OK — AccessMode: {}", signIn.Value.AccessMode);
    co_return true;
}

Task<> BootstrapTestRunner::SignInWithCodeAsync()
{
    _step = "Code Login";
    Log::Info(Logs::TEST, "=== Starting Code Login (***) ===");
    const auto signIn = co_await _platform->Auth()->AuthenticateWithCodeAsync(_loginCode);
    DestroyToken().ThrowIfCancellationRequested();
    if (!signIn.IsSuccess) {
        // The fetches go on, but the run no longer passes.
        Log::Error(Logs::TEST, "Code login failed: {}", signIn.Error);
        Fail(_step);
        co_return;
    }
    const AuthInfo& info = signIn.Value;
    Log::Info(Logs::TEST, "Code login OK:");
    Log::Info(Logs::TestDetail, "  - SessionType: {}", info.SessionType ? EnumName(*info.SessionType) : "");
    Log::Info(Logs::TestDetail, "  - AccessMode: {}", info.AccessMode);
    if (info.User)
        Log::Info(Logs::TestDetail, "  - User: {} ({})", Trim(info.User->FirstName + " " + info.User->LastName),
                  Platform::MaskEmail(info.User->Email));
    // A session type that is absent equals neither value, so such a sign-in passes both checks. A
    // device registration gives a warning and does not fail the step.
    if (info.SessionType == Data::SessionType::DeviceRegistration)
        Log::Warning(Logs::TEST, "Device registration - waiting for admin confirmation");
    // The sign-in tolerates a user that did not load, but a smoke test must not.
    if (info.SessionType == Data::SessionType::Login && !info.User) {
        Log::Error(Logs::TEST, "Code login gave no user");
        Fail(_step);
    }
}

template <class Entry>
Task<bool> BootstrapTestRunner::FetchAsync(std::string what, Fetch<Entry> fetch, std::string (*describe)(const Entry&))
{
    _step = "Fetching " + what;
    Log::Info(Logs::TEST, "=== Fetching {} ===", what);
    // The request gets a default token, so destroying the component does not cancel it through
    // that; the check after it stops the run instead.
    const auto list = co_await ((*_platform->Content()).*fetch)({});
    DestroyToken().ThrowIfCancellationRequested();
    const std::string noun = ToLower(what);
    if (!list.IsSuccess) {
        Log::Error(Logs::TEST, "Fetch {} failed: {}", noun, list.Error);
        Fail(_step);
        co_return false;
    }
    // An empty list is a success too: it logs "Fetched 0 clients:" and the run goes on.
    Log::Info(Logs::TEST, "Fetched {} {}:", list.Value.size(), noun);
    for (const auto& entry : list.Value)
        Log::Info(Logs::TestDetail, "  - {}", describe(entry));
    co_return true;
}

// A step is listed once, in the order of first failure, even if it records a failure and then also
// throws.
void BootstrapTestRunner::Fail(std::string step)
{
    if (std::ranges::find(_failedSteps, step) == _failedSteps.end())
        _failedSteps.push_back(std::move(step));
}

} // namespace ViviruZI::DevTools
