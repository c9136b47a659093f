#include "Application/Presentation/Screens/Common/AnotherDeviceHandOff.h"

#include "Platform/Services/IAuthService.h"
#include "UI/Popups/AnotherDevicePopup.h"

namespace ViviruZI::Application {
namespace {

using WatchedPopup = std::weak_ptr<UI::AnotherDevicePopup>;

Task<> FetchAndSetCodeAsync(std::shared_ptr<Showing> showing, WatchedPopup popup, std::string scenarioId)
{
    const auto auth = showing->Deps.Platform->Auth();
    const auto request = scenarioId.empty() ? auth->CreateSessionAsync(showing->Token())
                                            : auth->CreateSessionAsync(scenarioId, showing->Token());
    const auto code = co_await showing->Await(request);
    if (!code.IsSuccess)
        throw std::runtime_error(code.Error);
    if (const auto shown = popup.lock())
        shown->SetCode(code.Value);
}

} // namespace

void ShowAnotherDeviceCode(const std::shared_ptr<Showing>& showing, const std::string& presenterName,
                           const std::string& scenarioId)
{
    const auto watched = std::make_shared<WatchedPopup>();
    const auto fetch = [=] {
        Showing::Run(FetchAndSetCodeAsync(showing, *watched, scenarioId),
                     presenterName + ": Failed to create session — ")
            .Forget();
    };
    const auto popup = std::make_shared<UI::AnotherDevicePopup>(nullptr, fetch, showing->Dismissal());
    *watched = popup;
    showing->Open(popup);
    fetch();
}

} // namespace ViviruZI::Application
