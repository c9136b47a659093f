/*
 * Probes the root of the API's server with HEAD requests in an endless loop and tells listeners
 * when the outcome changes. `Start` launches the loop; a change of the network switch and
 * `CheckNowAsync` launch it anew under a renewed token instead of waiting out the pause. Each
 * round that ends in an answer or an `HttpError` goes through `Report`, which updates the state,
 * raises the events and then releases whoever waits for a check.
 */
#include "Platform/Adapters/NetworkCheckerAdapter.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Http/TrustedAuthorities.h"
#include "Core/Log.h"
#include "Platform/LogCategories.h"

#include <utility>

namespace ViviruZI::Platform {
namespace {

// The pauses lie between the end of one check and the start of the next. A silent server can use
// up the whole time-out first, so its rounds may be about 10 + 3 = 13 seconds apart.
constexpr auto CheckInterval = 4s;
constexpr auto OfflineCheckInterval = 3s;
constexpr auto CheckTimeout = 10s;

ConnectionProblem ProblemOf(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::NoNetwork: return ConnectionProblem::Offline;
    case HttpFailure::AddressNotFound: return ConnectionProblem::AddressNotFound;
    case HttpFailure::Untrusted: return ConnectionProblem::CertificateRefused;
    case HttpFailure::Handshake: return ConnectionProblem::SecureConnectionRefused;
    default: return ConnectionProblem::Unreachable;
    }
}

/// What follows "The server's certificate was refused: ".
std::string ReasonOf(const HttpError& error)
{
    const std::string_view message = error.what();
    // Describing an empty reason yields the prefix itself, so the two texts stay in step. A
    // message that starts otherwise is kept whole.
    const std::string prefix = DescribeRefusal("");
    return std::string(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
}

/// The server's root, where a probe costs the API nothing.
std::string RootOf(const std::string& url)
{
    const std::size_t schemeEnd = url.find("://");
    // With the scheme "https", `schemeEnd` is 5 and the search starts at 8, behind the slashes
    // that belong to the scheme. Without a path the whole text is kept and gets its slash.
    return schemeEnd == url.npos ? url : url.substr(0, url.find_first_of("/?#", schemeEnd + 3)) + "/";
}

} // namespace

std::shared_ptr<NetworkCheckerAdapter> NetworkCheckerAdapter::Create(const std::string& apiUrl)
{
    // The constructor is private, out of reach for `std::make_shared`.
    const std::shared_ptr<NetworkCheckerAdapter> checker(new NetworkCheckerAdapter(RootOf(apiUrl)));
    checker->Start();
    return checker;
}

Task<void> NetworkCheckerAdapter::WaitForFirstCheckAsync(Duration timeout)
{
    // The result is dropped: after a time-out `IsConnected` still gives its initial true.
    co_await CompletesWithin(_firstCheck.GetTask(), timeout);
}

void NetworkCheckerAdapter::Dispose()
{
    // Unsubscribed first, so that a change of the switch cannot start a new loop after the
    // cancellation.
    _networkSwitch.Reset();
    _checks.Cancel();
}

void NetworkCheckerAdapter::Start()
{
    try {
        _transport = std::make_shared<HttpTransport>();
    } catch (const std::exception& error) {
        Log::Warning(Logs::NetworkChecker, "Could not start: {}. Defaulting to connected.", error.what());
        // Nothing will ever be checked now, so waiters are let go; `_isConnected` keeps its
        // initial true, and the null transport makes `CheckNowAsync` return at once.
        _firstCheck.TrySetResult();
        return;
    }
    Log::Debug(Logs::NetworkChecker, "Initialised for {}", _probeUrl);
    _networkSwitch = NetworkSwitch::Changed().Subscribe([this](bool) { CheckContinuously(_checks.Renew()).Forget(); });
    CheckContinuously(_checks.Token()).Forget();
    Log::Debug(Logs::NetworkChecker, "Continuous checks started");
}

// The loop has no exit of its own: it ends when something other than an `HttpError` is thrown, and
// that round is not reported.
Task<void> NetworkCheckerAdapter::CheckContinuously(CancellationToken ct)
{
    while (true) {
        bool answered = true;
        ConnectionProblem problem = ConnectionProblem::None;
        std::string certificateReason;
        try {
            co_await _transport->Send({.Url = _probeUrl, .Method = HttpMethod::Head, .TimeoutSeconds = CheckTimeout},
                                      ct);
        } catch (const HttpError& error) {
            answered = false;
            problem = ProblemOf(error.Failure());
            if (problem == ConnectionProblem::CertificateRefused)
                certificateReason = ReasonOf(error);
            NoteFailure(error);
        }
        if (answered)
            _failure.clear();
        // A transfer that the switch broke off says only that it broke off.
        if (NetworkSwitch::IsOffline())
            problem = ConnectionProblem::Offline;
        Report(answered, problem, std::move(certificateReason));
        co_await Delay(answered ? CheckInterval : OfflineCheckInterval, ct);
    }
}

Task<void> NetworkCheckerAdapter::CheckNowAsync()
{
    // Keeps the checker alive across the wait, even if the caller lets go of it.
    auto self = shared_from_this();
    if (!_transport)
        co_return;
    // Taken before the loop starts, because `Report` swaps `_nextCheck` for a new one; taken
    // later, it could belong to the check after. If the loop is restarted meanwhile, the next
    // report still completes this one.
    const auto checked = _nextCheck;
    Log::Info(Logs::NetworkChecker, "Checking again at once");
    CheckContinuously(_checks.Renew()).Forget();
    co_await checked->GetTask();
}

void NetworkCheckerAdapter::NoteFailure(const HttpError& error)
{
    // Stores the new text and compares the old one with it: failures A, A, B give two log entries.
    if (std::exchange(_failure, error.what()) == error.what())
        return;
    if (error.Failure() == HttpFailure::Untrusted || error.Failure() == HttpFailure::Handshake)
        Log::Warning(Logs::NetworkChecker, "{} at {}", _failure, _probeUrl);
    else
        Log::Info(Logs::NetworkChecker, "No answer from {}: {}", _probeUrl, _failure);
}

void NetworkCheckerAdapter::Report(bool isConnected, ConnectionProblem problem, std::string certificateReason)
{
    _firstCheck.TrySetResult();
    // Compared before the fields are overwritten, and the events come after all of them, so
    // listeners see the new state.
    const bool problemChanged = _problem != problem || _certificateReason != certificateReason;
    _problem = problem;
    _certificateReason = std::move(certificateReason);
    // Starts out as true, so a first check that succeeds raises no connectivity event, while one
    // that fails does.
    const bool flipped = std::exchange(_isConnected, isConnected) != isConnected;
    if (flipped)
        Log::Info(Logs::NetworkChecker, "{}", isConnected ? "Connected" : "Not connected");
    try {
        if (flipped)
            OnConnectivityChanged.Raise(isConnected);
        if (problemChanged)
            OnProblemChanged.Raise();
    } catch (const std::exception& error) {
        // Caught here, since otherwise a listener's exception would end the loop and leave the
        // waiters below unreleased.
        Log::Error(Logs::NetworkChecker, "A listener failed: {}", error.what());
    }
    // The new source is in place before the old one completes, so a waiter that resumes and asks
    // again does not get a completed one.
    std::exchange(_nextCheck, std::make_shared<TaskCompletionSource<>>())->TrySetResult();
}

} // namespace ViviruZI::Platform
