/*
 * Turns a link's data into a signed-in session and an open screen. Handling first waits for a
 * running player to close, signs out anyone the link is not known to be for, and then signs in
 * with the code. Success resets the navigator to Home or to the terms, and from Home a separate
 * task, which nobody awaits, looks for the linked scenario or course. That task gives way as soon
 * as the navigator is reset again.
 */
#include "Application/DeepLink/DeepLinkSignIn.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigator.h"
#include "Core/Async/Combinators.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IContentService.h"
#include "Platform/SessionState.h"

namespace ViviruZI::Application {
namespace {

/// After a fresh sign-in the catalogue has yet to arrive.
constexpr auto CatalogueWait = 15s;

struct Destination {
    AppScreen Screen;
    std::string Param;
};

// Only the first scenario counts, or the first course if the session names no scenario. A scenario
// that the catalogue lacks does not fall back to a course. The caller has to make sure that one of
// the two lists has an entry, because `front()` is called on the courses unchecked.
std::optional<Destination> FindDestination(const SessionData& session, const Platform::ContentSnapshot& catalogue)
{
    if (!session.Scenarios.empty()) {
        const auto& id = session.Scenarios.front().Id;
        for (const auto& entry : catalogue.ScenariosWithStatus) {
            if (entry.Scenario.DraftId == id || entry.Scenario.Id == id)
                return Destination{AppScreen::ScenarioDetails, GetKey(entry.Scenario).Value};
        }
        return std::nullopt;
    }
    for (const auto& course : catalogue.Courses) {
        if (course.Id == session.Courses.front().Id)
            return Destination{AppScreen::CourseDetails, course.Id};
    }
    return std::nullopt;
}

} // namespace

DeepLinkSignIn::DeepLinkSignIn(std::shared_ptr<Platform::PlatformClient> platform, std::shared_ptr<Navigator> navigator)
    : _platform(std::move(platform)), _navigator(std::move(navigator))
{
}

Task<> DeepLinkSignIn::HandleDeepLinkAsync(DeepLinkData link)
{
    // The run must end while its trainee is still signed in, or its result would belong to nobody.
    if (_navigator->CurrentScreen() == AppScreen::Player) {
        _navigator->PopWhenIdle();
        co_await _navigator->WhenIdleAsync();
    }

    const auto& session = *_platform->Session();
    // A link without an e-mail address never counts as the same user, so whoever is signed in is
    // then signed out.
    const bool isSameUser =
        session.User() && !link.Email.empty() && EqualsIgnoreCase(session.User()->Email, link.Email);
    if (!isSameUser && session.IsAuthenticated())
        _platform->SignOut();

    bool succeeded = false;
    try {
        succeeded = co_await SignInAsync(link.LongCode);
    } catch (const std::exception& error) {
        Log::Error(Logs::DeepLink, "Login exception: {}", error.what());
    }
    // For the same user nobody was signed out above, so a code that fails leaves the current
    // screen in place.
    if (!succeeded && !isSameUser)
        _navigator->Reset(AppScreen::Welcome);
}

Task<bool> DeepLinkSignIn::SignInAsync(std::string longCode)
{
    Log::Info(Logs::DeepLink, "Starting login with code...");
    const auto signIn = co_await _platform->Auth()->AuthenticateWithCodeAsync(longCode);
    if (!signIn.IsSuccess) {
        Log::Warning(Logs::DeepLink, "Login failed: {}", signIn.Error);
        co_return false;
    }
    Log::Info(Logs::DeepLink, "Login successful");

    const auto& outcome = signIn.Value;
    _navigator->Reset(outcome.RequiresTermsAcceptance ? AppScreen::AcceptTerms : AppScreen::Home);
    // Not awaited, so that handling the link does not last as long as the wait for the catalogue.
    // The session goes in by value, which gives the coroutine a copy that outlives `signIn`.
    if (!outcome.RequiresTermsAcceptance && outcome.Session && outcome.SessionType != SessionType::Anonymous)
        OpenFirstResourceAsync(*outcome.Session).Forget();
    co_return true;
}

Task<> DeepLinkSignIn::OpenFirstResourceAsync(SessionData session)
{
    if (session.Scenarios.empty() && session.Courses.empty())
        co_return;
    // Subscribed after the reset in `SignInAsync`; a later one, such as from a second link,
    // cancels both waits below.
    CancellationTokenSource superseded;
    const auto resets = _navigator->Resetting.Subscribe([&](AppScreen) { superseded.Cancel(); });
    co_await WithCancellation(_navigator->WhenIdleAsync(), superseded.Token());

    const TaskCompletionSource<Destination> found;
    const auto look = [&](const std::shared_ptr<const Platform::ContentSnapshot>& catalogue) {
        if (const auto destination = catalogue ? FindDestination(session, *catalogue) : std::nullopt)
            found.TrySetResult(*destination);
    };
    // Subscribing before looking at the current catalogue leaves no gap in which an update could
    // be missed. If both match, `TrySetResult` keeps the first.
    const auto updates = _platform->Content()->ContentUpdated.Subscribe(look);
    look(_platform->Content()->CurrentContent());

    if (co_await CompletesWithin(found.GetTask(), CatalogueWait, superseded.Token())) {
        const auto [screen, param] = found.GetTask().Get();
        // The user may have opened something else during the wait, so the destination goes on top
        // of Home or nowhere.
        if (_navigator->CurrentScreen() == AppScreen::Home)
            _navigator->Push(screen, param);
    } else if (session.Scenarios.empty()) {
        Log::Warning(Logs::DeepLink, "Course not found: {}", session.Courses.front().Id);
    } else {
        Log::Warning(Logs::Plain, "Scenario not found in CurrentContent for id={}", session.Scenarios.front().Id);
    }
}

} // namespace ViviruZI::Application
