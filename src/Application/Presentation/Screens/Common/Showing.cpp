/*
 * Ties waits, event handlers and popups to one showing of a screen. `End` cancels the token that
 * waits and handlers check, then removes the popups that `HostFor` has noted. Questions to the
 * user go out as popups and come back as an awaited answer or a callback.
 */
#include "Application/Presentation/Screens/Common/Showing.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Data/Services/INetworkChecker.h"
#include "Localization/L.h"
#include "UI/Popups/SelectorPopup.h"

namespace ViviruZI::Application {

Showing::Showing(PresenterDependencies deps, Toolkit::Ref<> container)
    : Deps(std::move(deps)), Container(std::move(container))
{
}

void Showing::End()
{
    // Cancelled first: a handler that is already posted to the main loop checks this token and
    // drops out.
    _lifetime.Cancel();
    _subscriptions.Clear();
    // The list is emptied before the walk, so whatever a closing popup sets off cannot change it
    // underfoot.
    for (const auto& watched : std::exchange(_popups, {})) {
        if (const auto popup = watched.lock(); popup && popup->IsOpen())
            popup->Remove();
    }
}

Task<> Showing::Run(Task<> task, Log::Category category, std::string failurePrefix, Log::Level level)
{
    // Cancellation is the normal end of a hidden screen's work and leaves no log line.
    try {
        co_await task;
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Write(level, category, failurePrefix + error.what());
    }
}

void Showing::FollowConnectivity(std::function<void(bool)> handler)
{
    // Subscribed before the first reading, so a change in between is not lost. The first call is
    // made directly, later ones come through the main loop.
    Listen(Deps.Platform->Network()->OnConnectivityChanged, handler);
    handler(Deps.Platform->Network()->IsConnected());
}

void Showing::Open(const std::shared_ptr<UI::Popup>& popup)
{
    const auto [host, safeAreaBottom] = HostFor(popup);
    popup->Show(host, safeAreaBottom);
}

PopupHost Showing::HostFor(const std::shared_ptr<UI::Popup>& popup)
{
    // Popups that are gone leave the list here, so it does not grow with each one opened.
    std::erase_if(_popups, [](const auto& watched) { return watched.expired(); });
    _popups.push_back(popup);
    const auto navigator = Deps.Navigator.lock();
    // Without a navigator the screen's own container serves as the host.
    return navigator ? navigator->AcquirePopupHost(Container) : PopupHost{Container};
}

UI::Action Showing::Dismissal() const
{
    // Captures no `this`, so a popup can still be dismissed after the showing is gone.
    return [navigator = Deps.Navigator, haptics = Deps.Haptics] {
        if (const auto current = navigator.lock())
            current->ReleasePopupHost();
        haptics->PlayLight();
    };
}

void Showing::Choose(const UI::SelectorPopupData& choice, std::function<void(size_t)> onChosen)
{
    // Of three options, 0 to 2 are reported; -1 or 3 is ignored. The count is copied because the
    // action outlives `choice`.
    const auto onDone = [onChosen, count = std::ssize(choice.Options)](int index) {
        if (index >= 0 && index < count)
            onChosen(static_cast<size_t>(index));
    };
    Open(std::make_shared<UI::SelectorPopup>(
        choice, UI::SelectorPopup::Actions{
                    .OnDone = onDone,
                    .OnSelectionChanged = [haptics = Deps.Haptics] { haptics->PlayRigid(); },
                    .OnDismiss = Dismissal(),
                }));
}

Task<bool> Showing::AskAsync(UI::ConfirmPopupData question)
{
    // A showing that has ended must not open another popup.
    Token().ThrowIfCancellationRequested();
    // Only the popup holds the source, so one that is destroyed unanswered cancels the wait.
    const auto open = [&](TaskCompletionSource<bool> answer) {
        Open(std::make_shared<UI::ConfirmPopup>(
            question, [answer] { answer.TrySetResult(true); }, [answer] { answer.TrySetResult(false); }, Dismissal()));
        return answer.GetTask();
    };
    const auto answer = open({});
    co_return co_await Await(answer);
}

Task<bool> Showing::ConfirmAsync(UI::ConfirmPopupData question)
{
    // Felt as soon as this is called, even if the returned task is awaited later.
    Deps.Haptics->PlayWarning();
    question.ActionColor = UI::BrandColors::Warning;
    if (question.CancelText.empty())
        question.CancelText = L::SharedDeviceWaiting_Button_Cancel();
    return AskAsync(std::move(question));
}

} // namespace ViviruZI::Application
