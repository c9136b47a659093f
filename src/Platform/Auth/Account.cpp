/*
 * Carries out the requests about the current user, device and session, and turns each answer into
 * a Result. User and device go through one template, LoadThroughCache, which asks the platform
 * first, stores what it gets and falls back to ReadCache when offline, refused or interrupted by
 * an exception. CurrentUser and CurrentDevice supply what differs between the two. The session is
 * never cached, and the operations that only need a yes or no end in Report, which logs the
 * outcome.
 */
#include "Platform/Auth/Account.h"

#include "Core/Log.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Internal/SecretMask.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

// Policy for LoadThroughCache and ReadCache, which use its members by name; CurrentDevice has to
// offer the same set.
struct CurrentUser {
    using Record = UserData;
    using Response = UserResponse;
    // Also the key of the cached copy, not just a word for the log: with another value, the copies
    // already stored are no longer found.
    static constexpr const char* Noun = "user";
    static constexpr const char* Query = Queries::CurrentUser;

    /// The address is personal: the log keeps only enough of it to tell two trainees apart.
    static std::string Name(const UserData& user) { return user.Email.empty() ? "unknown" : MaskEmail(user.Email); }

    // Logged as a warning only, because a device token has no user behind it; the missing device
    // below is logged as an error.
    static std::string ReportAbsence()
    {
        Log::Warning(Logs::Plain, "User data is null (expected with DEVICE token)");
        return "User data is null";
    }

    /// On a shared device the cache may still hold the previous trainee.
    static bool IsOurs(const UserData& user, const TokenManager& tokens)
    {
        // HasUser comes first because the claims are optional and are dereferenced right after it.
        return tokens.HasUser() && tokens.Claims()->UserId == user.Id;
    }
};

struct CurrentDevice {
    using Record = DeviceData;
    using Response = DeviceResponse;
    static constexpr const char* Noun = "device";
    static constexpr const char* Query = Queries::CurrentDevice;

    static std::string Name(const DeviceData& device) { return device.Name.empty() ? "unknown" : device.Name; }

    static std::string ReportAbsence()
    {
        Log::Error(Logs::Plain, "Device data is null");
        return "Device data is null";
    }

    // Accepts whatever device record is stored; the parameters are there only because ReadCache
    // calls both kinds alike.
    static bool IsOurs(const DeviceData&, const TokenManager&) { return true; }
};

// Yields the stored record, or a failure with the given text when there is none or it belongs to
// someone else. The strings are taken by value because callers pass temporaries, which a coroutine
// could not refer to after it suspends.
template <class Kind>
Task<Result<typename Kind::Record>> ReadCache(std::shared_ptr<AuthContext> context, std::string occasion,
                                              std::string failure, CancellationToken ct)
{
    using Outcome = Result<typename Kind::Record>;

    // A missing entry and an empty one are treated alike.
    const std::string json = (co_await context->Storage->LoadCachedDataAsync(Kind::Noun, ct)).value_or("");
    if (json.empty())
        co_return Outcome::Failure(failure);
    auto record = Json::Read<typename Kind::Record>(json);
    // The owner can be checked only after parsing, since the id is inside the record.
    if (!Kind::IsOurs(record, *context->Tokens)) {
        Log::Info(Logs::Plain, "Ignoring the cached {}, which is not the token's", Kind::Noun);
        co_return Outcome::Failure(failure);
    }
    Log::Info(Logs::Plain, "Loaded {} from cache{}: {}", Kind::Noun, occasion, Kind::Name(record));
    co_return Outcome::Success(std::move(record));
}

/// Asks the platform and keeps its answer on the disk, for when it cannot be asked.
template <class Kind>
Task<Result<typename Kind::Record>> LoadThroughCache(std::shared_ptr<AuthContext> context, CancellationToken ct)
{
    using Outcome = Result<typename Kind::Record>;

    Log::Info(Logs::Plain, "Loading current {}", Kind::Noun);
    // A handler may not co_await, so the message is carried out of the catch block and the cache
    // is read after it.
    std::string problem;
    try {
        if (context->Network->IsConnected()) {
            const auto answer =
                co_await context->Api->ExecuteWithAuthAsync<typename Kind::Response>(Kind::Query, {}, ct);
            // An answer without a record is still an answer: it is reported as a failure, and the
            // cache is neither read nor overwritten.
            if (answer.IsSuccess && !answer.Value.Current)
                co_return Outcome::Failure(Kind::ReportAbsence());
            if (answer.IsSuccess) {
                co_await context->Storage->SaveCachedDataAsync(Kind::Noun, Json::Write(*answer.Value.Current), ct);
                Log::Info(Logs::Plain, "Loaded {}: {}", Kind::Noun, Kind::Name(*answer.Value.Current));
                co_return Outcome::Success(*answer.Value.Current);
            }
            // No return here: a refused request continues to the same cache read as the offline
            // case.
            Log::Warning(Logs::Plain, "Failed to fetch {} from API, trying cache: {}", Kind::Noun, answer.Error);
        } else {
            Log::Info(Logs::Plain, "Offline - loading {} from cache", Kind::Noun);
        }
        // Awaited inside the try block, so that an exception from this read is handled below as
        // well.
        co_return co_await ReadCache<Kind>(context, "", fmt::format("No network and no cached {} data", Kind::Noun),
                                           ct);
    } catch (const std::exception& error) {
        // Rethrows when the caller has cancelled, which would otherwise get a cached record for a
        // request it gave up.
        ct.ThrowIfCancellationRequested();
        problem = error.what();
        Log::Warning(Logs::Plain, "Exception loading {}, trying cache: {}", Kind::Noun, problem);
        Log::Exception(Logs::Plain, error);
    }
    co_return co_await ReadCache<Kind>(context, " after exception",
                                       fmt::format("Failed to load {}: {}", Kind::Noun, problem), ct);
}

} // namespace

// Not a coroutine itself: it hands over a copy of the context pointer, so the load does not depend
// on this object staying alive.
Task<Result<UserData>> Account::LoadUser(CancellationToken ct)
{
    return LoadThroughCache<CurrentUser>(_context, ct);
}

Task<Result<DeviceData>> Account::LoadDevice(CancellationToken ct)
{
    return LoadThroughCache<CurrentDevice>(_context, ct);
}

// Works online only and has no stored copy to fall back on. Being offline, a refused request, an
// empty answer and an exception all come back as failures, each with its own text.
Task<Result<SessionData>> Account::LoadSession(CancellationToken ct)
{
    using Outcome = Result<SessionData>;

    if (!_context->Network->IsConnected())
        co_return Outcome::Failure("Offline — cannot load current session");
    try {
        // AuthService picks the document once; both choices select currentSession, the field that
        // SessionResponse reads.
        const auto answer =
            co_await _context->Api->ExecuteWithAuthAsync<SessionResponse>(_context->CurrentSessionQuery, {}, ct);
        if (!answer.IsSuccess)
            co_return Outcome::FailureOf(answer);
        // A successful answer of {"currentSession":null} ends here as a failure.
        co_return answer.Value.Current ? Outcome::Success(*answer.Value.Current)
                                       : Outcome::Failure("Session data is null");
    } catch (const std::exception& error) {
        Log::Exception(Logs::Plain, error);
        co_return Outcome::Failure(fmt::format("Failed to load session: {}", error.what()));
    }
}

Task<Result<>> Account::AcceptTerms(CancellationToken ct)
{
    Log::Info(Logs::Plain, "Accepting terms of use");
    const auto answer = co_await _context->Api->ExecuteWithAuthAsync<JsonValue>(Queries::AcceptTerms, {}, ct);
    co_return Report(answer, "Terms accepted successfully", "Failed to accept terms");
}

Task<Result<>> Account::UpdateProfile(std::string firstName, std::string lastName, CancellationToken ct)
{
    Log::Info(Logs::Plain, "Updating profile: firstName={}, lastName={}", firstName, lastName);
    const JsonValue variables = JsonObject{{"firstName", firstName}, {"lastName", lastName}};
    const auto answer = co_await _context->Api->ExecuteWithAuthAsync<JsonValue>(Queries::UpdateProfile, variables, ct);
    // Loads the user again instead of using the names just sent, so that the session state gets a
    // full record. If the reload fails, the session state stays as it was and the update still
    // counts as a success.
    if (answer.IsSuccess) {
        if (const auto user = co_await LoadUser(ct); user.IsSuccess)
            _context->Session->UpdateUser(user.Value);
    }
    co_return Report(answer, "Profile updated successfully", "Failed to update profile");
}

// Returns the launch code of a new session. With scenarioId "42" it sends {"scenarioId":"42"} and
// the document that declares this variable; with nullopt it sends neither. Only presence is
// tested, so an empty id is still sent as a scenario.
Task<Result<std::string>> Account::CreateLaunchSession(std::optional<std::string> scenarioId, CancellationToken ct)
{
    Log::Info(Logs::Plain, "Creating launch session{}", scenarioId ? " for scenario " + *scenarioId : "");
    JsonValue variables;
    if (scenarioId)
        variables.Set("scenarioId", *scenarioId);
    const char* document = scenarioId ? Queries::CreateSessionWithScenarioId : Queries::CreateSession;
    const auto answer = co_await _context->Api->ExecuteWithAuthAsync<JsonValue>(document, variables, ct);
    if (!answer.IsSuccess)
        co_return Result<std::string>::FailureOf(answer);

    const std::string launchCode = answer.Value["createSession"]["session"]["launchCode"].ToText();
    // The request can succeed and still bring no code, which is useless to the caller and so
    // counts as a failure.
    if (launchCode.empty())
        co_return Result<std::string>::Failure("No launch code in response");
    Log::Info(Logs::Plain, "Launch session created{}", scenarioId ? " for scenario" : "");
    co_return Result<std::string>::Success(launchCode);
}

// Needs no sign-in: it goes through ExecuteAsync with an empty bearer, unlike the other operations
// here.
Task<Result<>> Account::RequestLoginByEmail(std::string email, std::string locale, std::string theme,
                                            CancellationToken ct)
{
    if (email.empty())
        co_return Result<>::Failure("Email cannot be empty");

    Log::Info(Logs::Plain, "Requesting login email for: {}", MaskEmail(email));
    JsonValue variables = JsonObject{{"email", email}, {"locale", locale}};
    // The variable and the document hang on the same test and must change together: only the
    // document with a theme declares $theme.
    if (!theme.empty())
        variables.Set("theme", theme);
    const char* document = theme.empty() ? Queries::StartSessionWithEmail : Queries::StartSessionWithEmailAndTheme;
    // The answer's `success` is not consulted: the screen must not give away which addresses have an account.
    const auto answer = co_await _context->Api->ExecuteAsync<JsonValue>(document, variables, {}, ct);
    co_return Report(answer, "Login email requested successfully", "Failed to request login email");
}

Task<Result<>> Account::UpdateSession(SessionEvent event, CancellationToken ct)
{
    Log::Info(Logs::Plain, "Updating LMS session: {}", event);
    // The platform gets the wire name, while the log lines format the event itself.
    const JsonValue variables = JsonObject{{"eventString", WireName(event)}};
    const auto answer = co_await _context->Api->ExecuteWithAuthAsync<JsonValue>(Queries::UpdateSession, variables, ct);
    co_return Report(answer, fmt::format("Session updated: {}", event),
                     fmt::format("Failed to update session ({})", event));
}

// Logs the outcome under the operation's own wording and drops the payload, so callers learn only
// whether it worked and, if not, the answer's error.
Result<> Account::Report(const Result<JsonValue>& answer, std::string_view successLine,
                         std::string_view failurePrefix) const
{
    if (answer.IsSuccess)
        Log::Info(Logs::Plain, "{}", successLine);
    else
        Log::Error(Logs::Plain, "{}: {}", failurePrefix, answer.Error);
    return answer.IsSuccess ? Result<>::Success() : Result<>::FailureOf(answer);
}

} // namespace ViviruZI::Platform
