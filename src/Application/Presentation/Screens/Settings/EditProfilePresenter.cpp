/*
 * Fills a name form from the session's user and sends the edited names to the auth service,
 * leaving the screen only when the update succeeds.
 */
#include "Application/Presentation/Screens/Settings/EditProfilePresenter.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/SessionState.h"

namespace ViviruZI::Application {

void EditProfilePresenter::OnShow()
{
    BuildPanel(UI::ScreenLayout::EditProfile, Back(),
               [this](const std::string& firstName, const std::string& lastName) {
                   Showing::Run(ConfirmAsync(firstName, lastName), Logs::EditProfilePresenter, "Exception — ").Forget();
               });
    const auto user = _deps.Platform->Session()->User().value_or(UserData());
    _panel->SetData(user.FirstName, user.LastName);
}

// Takes the names by value, since the references passed to the panel's callback need not outlive
// the first suspension.
Task<> EditProfilePresenter::ConfirmAsync(std::string firstName, std::string lastName)
{
    _panel->SetLoading(true);
    // Lifts the loading state on failure or an exception; success dismisses it, so the form stays
    // locked until the pop.
    ScopeExit unlock([panel = _panel] { panel->SetLoading(false); });
    const auto result =
        co_await _showing->Await(_deps.Platform->Auth()->UpdateProfileAsync(firstName, lastName, _showing->Token()));
    if (result.IsSuccess) {
        unlock.Dismiss();
        PopWhenIdle(_deps);
    } else {
        Log::Warning(Logs::EditProfilePresenter, "Update failed — {}", result.Error);
    }
}

} // namespace ViviruZI::Application
