#include "Platform/Auth/Registration/PendingRegistrations.h"

#include "Core/Log.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Auth/Registration/RegistrationProtocol.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

Task<void> PendingRegistrations::Add(PendingRegistration entry, CancellationToken ct)
{
    return Edit(
        [entry](List& list) {
            std::erase_if(list, [&](const auto& other) { return other.VerificationCode == entry.VerificationCode; });
            list.push_back(entry);
        },
        ct);
}

Task<void> PendingRegistrations::Remove(std::string code, CancellationToken ct)
{
    return Edit(
        [code](List& list) { std::erase_if(list, [&](const auto& entry) { return entry.VerificationCode == code; }); },
        ct);
}

Task<void> PendingRegistrations::Adopt(std::string code, DateTime enteredAt, CancellationToken ct)
{
    const auto isSuperseded = [&](const PendingRegistration& entry) {
        return entry.VerificationCode == code || entry.EnteredAt <= enteredAt;
    };
    co_await TakeCode(code, ct);
    co_await Edit([&](List& list) { std::erase_if(list, isSuperseded); }, ct);
}

Task<void> PendingRegistrations::Settle(CancellationToken ct)
{
    if (!_context->Storage->HasPendingRegistrations())
        co_return;
    ct.ThrowIfCancellationRequested();
    const auto turn = _pendingLock.TryAcquire();
    if (!turn)
        co_return;
    try {
        co_await SettleEntries(ct);
    } catch (const OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Settling pending registrations failed, retrying later: {}", error.what());
    }
}

Task<void> PendingRegistrations::Edit(std::function<void(List&)> change, CancellationToken ct)
{
    const auto turn = co_await _pendingLock.AcquireAsync(ct);
    const List before = co_await _context->Storage->LoadPendingRegistrationsAsync(ct);
    List after = before;
    change(after);
    if (after != before)
        co_await _context->Storage->SavePendingRegistrationsAsync(std::move(after), ct);
}

Task<void> PendingRegistrations::SettleEntries(CancellationToken ct)
{
    co_await _context->EnsureVerificationCodeLoadedAsync(ct);
    const List entries = co_await _context->Storage->LoadPendingRegistrationsAsync(ct);

    List kept;
    std::string confirmedCode;
    for (const PendingRegistration& entry : entries) {
        const Reading reading = co_await ReadPendingStateAsync(entry, ct);
        if (reading.State == RegistrationState::Completed) {
            confirmedCode = entry.VerificationCode;
            kept.clear();
        } else if (IsWorthKeeping(reading)) {
            kept.push_back(reading.Entry);
        }
    }

    // The code is saved first: until then, its entry is the only record of it.
    if (!confirmedCode.empty()) {
        Log::Info(Logs::Plain, "A registration was confirmed after the app stopped waiting: taking its code");
        co_await TakeCode(confirmedCode, ct);
    }
    co_await _context->Storage->SavePendingRegistrationsAsync(std::move(kept), ct);
}

Task<PendingRegistrations::Reading> PendingRegistrations::ReadPendingStateAsync(PendingRegistration entry,
                                                                                CancellationToken ct)
{
    const auto ask = [&] {
        return _context->Api->ExecuteAsync<SessionResponse>(Queries::CurrentSession, {}, entry.AccessToken, ct);
    };

    auto answer = co_await ask();
    if (!answer.IsSuccess && IsAuthRejection(answer.Kind) && !entry.RefreshToken.empty()) {
        const auto grant = co_await _context->Grant(Queries::RefreshToken, entry.RefreshToken, ct);
        if (const TokenData& renewed = grant.Value.CreateToken; !renewed.AccessToken.empty()) {
            entry.AccessToken = renewed.AccessToken;
            entry.RefreshToken = renewed.RefreshToken;
            answer = co_await ask();
        }
    }
    const auto& session = answer.Value.Current;
    co_return Reading{session && !session->State.empty() ? std::optional(session->State) : std::nullopt, entry};
}

bool PendingRegistrations::IsWorthKeeping(const Reading& reading) const
{
    const auto& [state, entry] = reading;
    const DateTime now = DateTime::UtcNow();
    if (!state) {
        if (now <= entry.ExpiresAt + PendingUnreadableGiveUp)
            return true;
        Log::Error(Logs::Plain, "Pending registration unreadable for a week past its deadline, given up: if an "
                                "admin confirmed it, this headset still sends its old code");
    } else if (state == RegistrationState::Expired || state == RegistrationState::Closed) {
        Log::Info(Logs::Plain, "Pending registration {}, dropped", *state);
    } else {
        if (now <= entry.ExpiresAt + PendingExpiryGrace)
            return true;
        Log::Info(Logs::Plain, "Pending registration past its deadline ({}), dropped", *state);
    }
    return false;
}

Task<void> PendingRegistrations::TakeCode(std::string code, CancellationToken ct)
{
    _context->Device->VerificationCode = code;
    return _context->Storage->SaveVerificationCodeAsync(std::move(code), ct);
}

} // namespace ViviruZI::Platform
