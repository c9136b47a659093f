/*
 * Declares the requests made with the token currently held, all of them working on one shared
 * AuthContext. Loads return the record, while the changes mostly return success or the answer's
 * error.
 */
#pragma once

#include "Platform/Auth/AuthContext.h"

namespace ViviruZI::Platform {

/// The operations on an existing sign-in, and the request for a sign-in e-mail.
class Account : public std::enable_shared_from_this<Account> {
public:
    explicit Account(std::shared_ptr<AuthContext> context) : _context(std::move(context)) {}

    Task<Result<UserData>> LoadUser(CancellationToken ct);
    Task<Result<DeviceData>> LoadDevice(CancellationToken ct);
    Task<Result<SessionData>> LoadSession(CancellationToken ct);

    Task<Result<>> AcceptTerms(CancellationToken ct);
    // On success also reloads the user and passes it to the session state.
    Task<Result<>> UpdateProfile(std::string firstName, std::string lastName, CancellationToken ct);
    // Without a scenario id the session is created for none in particular; the result is the
    // launch code.
    Task<Result<std::string>> CreateLaunchSession(std::optional<std::string> scenarioId, CancellationToken ct);
    Task<Result<>> RequestLoginByEmail(std::string email, std::string locale, std::string theme, CancellationToken ct);
    Task<Result<>> UpdateSession(SessionEvent event, CancellationToken ct);

private:
    Result<> Report(const Result<JsonValue>& answer, std::string_view successLine,
                    std::string_view failurePrefix) const;

    // Shared with the other parts of the auth service, so a token set by one of them is seen here.
    std::shared_ptr<AuthContext> _context;
};

} // namespace ViviruZI::Platform
