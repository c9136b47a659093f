/*
 * Opens the popup, then asks the auth service for a session code and puts the code or a failure
 * message into it. The same `fetch` serves the first request and the popup's own callback.
 */
#include "Application/Presentation/Screens/Common/AnotherDeviceHandOff.h"

#include "Data/Services/INetworkChecker.h"
#include "Localization/L.h"
#include "Platform/Services/IAuthService.h"
#include "UI/Popups/AnotherDevicePopup.h"

namespace ViviruZI::Application {
namespace {

using WatchedPopup = std::weak_ptr<UI::AnotherDevicePopup>;

// The popup is held weakly, so it may be gone when the answer comes. A code is then dropped, but
// an error is still thrown for `Showing::Run` to log.
Task<> FetchAndSetCodeAsync(std::shared_ptr<Showing> showing, WatchedPopup popup, std::string scenarioId)
{
    const auto auth = showing->Deps.Platform->Auth();
    const auto request = scenarioId.empty() ? auth->CreateSessionAsync(showing->Token())
                                            : auth->CreateSessionAsync(scenarioId, showing->Token());
    const auto code = co_await showing->Await(request);
    const auto shown = popup.lock();
    if (!code.IsSuccess && shown)
        shown->ShowFailure(showing->Deps.Platform->Network()->IsConnected()
                               ? L::FillCode_Notification_SomethingWentWrong()
                               : L::Roleplay_Notification_NoConnection());
    if (!code.IsSuccess)
        throw std::runtime_error(code.Error);
    if (shown)
        shown->SetCode(code.Value);
}

} // namespace

void ShowAnotherDeviceCode(const std::shared_ptr<Showing>& showing, Log::Category presenter,
                           const std::string& scenarioId)
{
    // The popup needs `fetch` before it exists, so `fetch` reads it from this holder, filled in
    // below. A strong pointer here would make the popup own itself.
    const auto watched = std::make_shared<WatchedPopup>();
    const auto fetch = [=] {
        Showing::Run(FetchAndSetCodeAsync(showing, *watched, scenarioId), presenter, "Failed to create session — ")
            .Forget();
    };
    const auto popup = std::make_shared<UI::AnotherDevicePopup>(nullptr, fetch, showing->Dismissal());
    *watched = popup;
    showing->Open(popup);
    // Must follow the filling of the holder, or the code would find no popup.
    fetch();
}

} // namespace ViviruZI::Application
