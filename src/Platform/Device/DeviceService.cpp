/*
 * Holds the current device record and its registration mode, and raises events when a poll shows
 * that something differs. Records arrive by two ways: `DeviceStartup` and `StartPolling` store
 * them through `Remember`, which raises nothing itself, while the poller hands its own to
 * `ApplyPoll`, which compares them with what was stored. The mode is kept apart from the record,
 * so that a change of mode can still be noticed after the record was replaced. Sign-out, group
 * login and the return of the network work on the same two fields.
 */
#include "Platform/Device/DeviceService.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Core/Text/Numbers.h"
#include "Platform/Device/DevicePoller.h"
#include "Platform/Device/DeviceStartup.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

#include <set>

namespace ViviruZI::Platform {
namespace {

/// By their ids alone, in any order.
bool AreGroupsEqual(const DeviceData& first, const DeviceData& second)
{
    // A multiset ignores order but keeps duplicates: groups a, b equal b, a, while a, a, b differs
    // from a, b. A group that was merely renamed counts as equal.
    const auto ids = [](const DeviceData& device) {
        std::multiset<std::string> all;
        for (const GroupData& group : device.Groups)
            all.insert(group.Id);
        return all;
    };
    return ids(first) == ids(second);
}

// Null when there is no membership or when the membership carries no cohort. The pointer leads
// into `device`, so it must not outlive that record or a change to it.
const CohortData* CohortOf(const DeviceData& device)
{
    const auto& membership = device.ActiveCohortDevice;
    return membership && membership->Cohort ? &*membership->Cohort : nullptr;
}

} // namespace

DeviceService::DeviceService(std::shared_ptr<IAuthService> authService, std::shared_ptr<INetworkChecker> networkChecker,
                             std::shared_ptr<SessionState> sessionState)
    : _authService(Required(std::move(authService), "authService")),
      _networkChecker(Required(std::move(networkChecker), "networkChecker")),
      _sessionState(Required(std::move(sessionState), "sessionState"))
{
    // These callbacks are how the poller and the startup reach back into this service without
    // knowing its type. They hold a plain `this` and no share in its ownership.
    DevicePoller::Listener onPoll{
        .Apply = [this](DeviceData device, CancellationToken ct) { return ApplyPoll(std::move(device), ct); },
        .GaveUp = [this](const std::string& message) { PollingFailed.Raise(message); },
        .DescribeMode = [this] { return ModeText(); },
    };
    DeviceStartup::Listener onStartup{
        .Remember = [this](const DeviceData& device) { Remember(device); },
        .StartPolling = [this](const DeviceData& device) { StartPolling(device); },
    };
    _poller = std::make_shared<DevicePoller>(_authService, _networkChecker, std::move(onPoll));
    _startup = std::make_shared<DeviceStartup>(_authService, _networkChecker, _sessionState, std::move(onStartup));
    _connectivity =
        _networkChecker->OnConnectivityChanged.Subscribe([this](bool online) { OnConnectivityChanged(online); });
}

DeviceService::~DeviceService()
{
    // The loop runs detached and its callbacks point at this object, so its token is cancelled
    // before the fields go.
    _poller->Stop();
}

// A reference to the live field: the next poll, sign-out or deregistration changes it, so a caller
// that awaits in between should take a copy.
const std::optional<DeviceData>& DeviceService::CurrentDevice() const
{
    return _currentDevice;
}

std::optional<DeviceRegistration> DeviceService::CurrentRegistration() const
{
    // During a poll this still gives the old mode while `DeviceUpdated`, `GroupsChanged` and
    // `CohortChanged` are raised, as `ApplyPoll` replaces it only afterwards.
    return _lastKnownMode;
}

bool DeviceService::IsPolling() const
{
    return _poller->IsPolling();
}

// An exception while deciding ends in the login screen with its text, so startup gets a screen
// either way.
Task<DeviceStartupResult> DeviceService::CheckAndRestoreAsync(CancellationToken ct)
{
    try {
        co_return co_await _startup->Decide(ct);
    } catch (const std::exception& error) {
        LogFailure(Logs::DeviceService, "Exception during device check", error);
        co_return DeviceStartupResult::Login(error.what());
    }
}

// The device is taken by value because `OnConnectivityChanged` may pass the very field that
// `Remember` overwrites.
void DeviceService::StartPolling(std::optional<DeviceData> device)
{
    if (!device) {
        Log::Warning(Logs::DeviceService, "StartPolling called with null device");
        return;
    }
    Log::Info(Logs::DeviceService, "Starting polling for device mode={}", device->Registration);
    Remember(*device);
    // Counts from the latest start of polling and feeds the duration logged on deregistration.
    _registeredSinceUtc = DateTime::UtcNow();
    // Capturing by reference works because `Start` calls this before it returns. The cohort has to
    // be announced here: `Remember` has already stored it, so the first poll would compare it with
    // itself and find no change.
    _poller->Start([&] {
        if (const CohortData* cohort = CohortOf(*device)) {
            Log::Info(Logs::RemoteDeviceService,
                      "StartPolling — initial cohort '{}' ({}) present, firing "
                      "CohortChanged for restore",
                      cohort->Name, cohort->Uuid);
            CohortChanged.Raise(std::nullopt, device->ActiveCohortDevice);
        }
    });
}

void DeviceService::StopPolling()
{
    _poller->Stop();
}

// Only group mode with a freshly loaded device leads to the group selection. Other modes, a failed
// reload and an exception all fall through to the login screen, and polling goes on in each case.
Task<SignOutResult> DeviceService::HandleSignOutAsync(CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "Handling sign-out, mode={}", ModeText());
    if (_lastKnownMode == DeviceRegistration::RegisteredGroup) {
        Log::Info(Logs::DeviceService, "GROUP mode soft sign-out (keep DEVICE token, keep polling)");
        // Not cleared: a run that this sign-out interrupts is still to be reported under its member's name.
        _authService->RetireUserSession();
        try {
            const Result<DeviceData> device = co_await _authService->LoadCurrentDeviceAsync(ct);
            if (device.IsSuccess) {
                // Read before `UpdateUser` empties the session's user, because the event has to
                // tell who has just left.
                const bool wasAnonymous = _sessionState->IsAnonymous();
                // The remembered mode is left alone here, so if the reloaded record has another
                // one, the next poll still finds the difference and announces it.
                _currentDevice = device.Value;
                _sessionState->UpdateUser({});
                UserSignedOut.Raise(wasAnonymous);
                co_return SignOutResult{SignOutAction::ShowGroupSelection, device.Value};
            }
            Log::Warning(Logs::DeviceService, "Failed to reload device: {}", device.Error);
        } catch (const std::exception& error) {
            LogFailure(Logs::DeviceService, "Exception during GROUP soft sign-out", error);
        }
    }
    Log::Info(Logs::DeviceService, "Soft sign-out (keep DEVICE token, keep polling)");
    co_return SignOutResult{SignOutAction::ShowLogin};
}

// Raises a request and changes nothing itself; the sign-out is up to whoever handles
// `SignOutRequired`. Without a known device, or outside group mode, nothing happens.
void DeviceService::NotifyAppResumed()
{
    if (_currentDevice && _currentDevice->SignOutAfterSleep == true &&
        _lastKnownMode == DeviceRegistration::RegisteredGroup) {
        Log::Info(Logs::DeviceService, "SignOutAfterSleep triggered (GROUP mode)");
        SignOutRequired.Raise("Auto sign-out after sleep");
    }
}

Task<Result<UserData>> DeviceService::LoginWithGroupUserAsync(std::string userId, CancellationToken ct)
{
    return Guarded(SignInGroupUser(std::move(userId), ct), Logs::DeviceService, "Exception during group user login",
                   "Group login failed: ");
}

// Sets record and mode together, so the next poll compares against both and reports only what
// changed since.
void DeviceService::Remember(const DeviceData& device)
{
    _currentDevice = device;
    _lastKnownMode = device.Registration;
}

// Starts polling for a device that was remembered without it, such as the cached group device that
// startup shows while offline. After a give-up it stays quiet, since that state lasts until an
// explicit start.
void DeviceService::OnConnectivityChanged(bool online)
{
    if (!online || _poller->IsPolling() || _poller->HasGivenUp())
        return;
    const auto& device = _currentDevice ? _currentDevice : _sessionState->Device();
    if (device && device->Registration != DeviceRegistration::Unregistered) {
        Log::Info(Logs::DeviceService, "network restored while not polling — resuming device polling");
        StartPolling(device);
    }
}

// Raises events in a fixed order: the update, groups, cohort, then the mode. The poller awaits
// this, so the next poll does not begin before the handlers and a possible auto-login are through.
Task<void> DeviceService::ApplyPoll(DeviceData device, CancellationToken ct)
{
    // The new record is in place before any event, so handlers that ask `CurrentDevice` get it.
    // With nothing stored before, the comparison runs against a default record.
    const DeviceData previous = std::exchange(_currentDevice, device).value_or(DeviceData());
    // Raised on each applied poll, even when nothing differs.
    DeviceUpdated.Raise(device);
    if (!AreGroupsEqual(previous, device)) {
        Log::Info(Logs::DeviceService, "Groups changed");
        GroupsChanged.Raise(device);
    }
    AnnounceCohort(previous, device);

    const DeviceRegistration mode = device.Registration;
    // With no mode known yet the new one stands in for the old, so it is stored without being
    // announced as a change. With group mode stored and trainee mode arriving, the two differ and
    // the steps below run.
    const DeviceRegistration previousMode = std::exchange(_lastKnownMode, mode).value_or(mode);
    if (mode == previousMode)
        co_return;
    Log::Info(Logs::DeviceService, "Mode changed {} → {}", previousMode, mode);
    if (mode == DeviceRegistration::Unregistered) {
        HandleDeregistration(previous, previousMode, device);
        co_return;
    }
    // The user belonged to the old mode, so the session's user is emptied before handlers learn of
    // the new one. The anonymous login comes last, after they have been told.
    _sessionState->UpdateUser({});
    RegistrationChanged.Raise(previousMode, mode, device);
    if (mode == DeviceRegistration::RegisteredAnonymous)
        co_await HandleAnonymousAutoLoginAsync(ct);
}

void DeviceService::AnnounceCohort(const DeviceData& previous, const DeviceData& device)
{
    // Cohorts are compared by uuid, with "(none)" standing for no cohort, so joining, leaving and
    // moving are all one comparison. A move from c1 to c2 gives a single event with both
    // memberships, and a new name under the same uuid gives none.
    const auto uuid = [](const CohortData* cohort) { return cohort ? cohort->Uuid : "(none)"; };
    const std::string from = uuid(CohortOf(previous));
    const std::string to = uuid(CohortOf(device));
    if (from != to) {
        Log::Info(Logs::RemoteDeviceService, "Cohort changed '{}' → '{}'", from, to);
        CohortChanged.Raise(previous.ActiveCohortDevice, device.ActiveCohortDevice);
    }
}

// Needs `previous` as a copy of its own, since the stored record is erased on the way while the
// log line and the cohort event still use the old one.
void DeviceService::HandleDeregistration(const DeviceData& previous, DeviceRegistration previousMode,
                                         const DeviceData& device)
{
    // Minutes with a fraction: 100 seconds become about 1.67 and are logged as 2.
    const std::chrono::duration<double, std::ratio<60>> registeredFor = DateTime::UtcNow() - _registeredSinceUtc;
    Log::Error(Logs::Plain,
               "Shared-device DISCONNECTED — backend reported Unregistered during polling "
               "(reason=backend-unregistered). device='{}' id={} previousMode={} online={} "
               "registeredForMin={:.0f} {}. Cause not determinable client-side — correlate id+time with Dizade.",
               previous.Name, previous.Id, previousMode, BoolText(_networkChecker->IsConnected()),
               registeredFor.count(), _authService->DescribeCurrentToken());
    // Record, mode and the session's device are all emptied before the events.
    // `OnConnectivityChanged` falls back on the session's device, so one left there would start
    // polling again when the network returns.
    _currentDevice.reset();
    _lastKnownMode.reset();
    _sessionState->UpdateDevice({});
    if (const CohortData* cohort = CohortOf(previous)) {
        Log::Info(Logs::RemoteDeviceService,
                  "device deregistered while in cohort '{}' ({}) — clearing it so a "
                  "later re-registration enrols again",
                  cohort->Name, cohort->Uuid);
        CohortChanged.Raise(previous.ActiveCohortDevice, std::nullopt);
    }
    // Cancels the loop that is running this very call; it ends at its next look at the token. The
    // stop comes before the event, so polling that a handler of `DeviceDeregistered` starts is not
    // cancelled here.
    StopPolling();
    DeviceDeregistered.Raise(device);
}

// Asks for a token without a user id, then loads the user it stands for. Failures and exceptions
// turn into `AnonymousLoginFailed`, so they do not reach the poller and count as failed polls.
Task<void> DeviceService::HandleAnonymousAutoLoginAsync(CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "Handling ANONYMOUS mode auto-login");
    try {
        if (const auto grant = co_await _authService->CreateGroupTokenAsync({}, ct); !grant.IsSuccess) {
            Log::Error(Logs::DeviceService, "ANONYMOUS group token failed: {}", grant.Error);
            AnonymousLoginFailed.Raise(grant.Error);
        } else if (const auto user = co_await _authService->LoadCurrentUserAsync(ct); !user.IsSuccess) {
            Log::Error(Logs::DeviceService, "ANONYMOUS QueryCurrentUser failed: {}", user.Error);
            AnonymousLoginFailed.Raise(user.Error);
        } else {
            Log::Info(Logs::DeviceService, "ANONYMOUS auto-login successful");
            AnonymousLoginCompleted.Raise();
        }
    } catch (const std::exception& error) {
        LogFailure(Logs::DeviceService, "Exception during ANONYMOUS auto-login", error);
        AnonymousLoginFailed.Raise(error.what());
    }
}

// Works in two steps, the token and then its user, and a failure of the first skips the second. An
// empty `userId` asks for the anonymous user.
Task<Result<UserData>> DeviceService::SignInGroupUser(std::string userId, CancellationToken ct)
{
    Log::Info(Logs::DeviceService, "Group user login, userId={}", userId.empty() ? "anonymous" : userId);
    if (const auto grant = co_await _authService->CreateGroupTokenAsync(userId, ct); !grant.IsSuccess) {
        Log::Error(Logs::DeviceService, "Group token creation failed: {}", grant.Error);
        co_return Result<UserData>::FailureOf(grant);
    }
    const Result<UserData> user = co_await _authService->LoadCurrentUserAsync(ct);
    if (user.IsSuccess) {
        // Set on success alone, so a failed login does not touch the session's user from here.
        _sessionState->UpdateUser(user.Value);
        Log::Info(Logs::DeviceService, "Group user login successful");
    } else {
        Log::Error(Logs::DeviceService, "LoadCurrentUserAsync failed: {}", user.Error);
    }
    co_return user;
}

// Empty before a device is remembered and after a deregistration.
std::string DeviceService::ModeText() const
{
    return _lastKnownMode ? EnumName(*_lastKnownMode) : "";
}

} // namespace ViviruZI::Platform
