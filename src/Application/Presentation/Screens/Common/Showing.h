#pragma once

#include "Application/Presentation/Navigation/INavigator.h"
#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Combinators.h"
#include "Core/Event.h"
#include "Core/Log.h"
#include "Data/Services/IHapticService.h"
#include "Platform/PlatformClient.h"
#include "UI/Popups/ConfirmPopup.h"

namespace ViviruZI::UI {
struct SelectorPopupData;
}

namespace ViviruZI::Application {

/// One showing of a screen, from `Show` to `Hide`. Whatever is started through it ends with it: waits, event handlers
/// and popups. Work of an earlier showing therefore never reaches a later one.
class Showing : public std::enable_shared_from_this<Showing> {
public:
    Showing(PresenterDependencies deps, Toolkit::Ref<> container);
    void End();

    const PresenterDependencies Deps;
    const Toolkit::Ref<> Container;

    CancellationToken Token() const { return _lifetime.Token(); }
    bool HasEnded() const { return _lifetime.IsCancellationRequested(); }

    /// The task's outcome, or `OperationCanceled` once the showing has ended: what follows it is still wanted.
    template <typename T>
    Task<T> Await(Task<T> task) const
    {
        return WithCancellation(std::move(task), Token());
    }

    /// Lets the task run on, and logs its error after `failurePrefix` in the category: an error, unless the screen
    /// takes it for a warning.
    static Task<> Run(Task<> task, Log::Category category, std::string failurePrefix,
                      Log::Level level = Log::Level::Error);

    /// Handles the event from the main loop, once its sender has finished what it was doing. The handler may leave
    /// out the event's arguments.
    template <typename... Args, typename Handler>
    void Listen(const Event<Args...>& event, Handler handler)
    {
        _subscriptions += event.Subscribe([token = Token(), handler](Args... args) {
            MainLoop::Current().Post([token, handler, args...] {
                if (token.IsCancellationRequested())
                    return;
                if constexpr (std::is_invocable_v<Handler, Args...>)
                    handler(args...);
                else
                    handler();
            });
        });
    }

    /// Tells the handler whether the device is online, now and at every change.
    void FollowConnectivity(std::function<void(bool)> handler);

    /// The popup must have been given `Dismissal` as its dismiss action.
    void Open(const std::shared_ptr<UI::Popup>& popup);
    /// For a popup that shows itself in another way than `Show`.
    PopupHost HostFor(const std::shared_ptr<UI::Popup>& popup);
    UI::Action Dismissal() const;

    /// Offers a list, and reports the position of what the user has settled on.
    void Choose(const UI::SelectorPopupData& choice, std::function<void(size_t)> onChosen);

    /// Whether the user chose the action.
    Task<bool> AskAsync(UI::ConfirmPopupData question);
    /// The same for a step that the user may regret: a warning is felt, and the action has the warning colour.
    Task<bool> ConfirmAsync(UI::ConfirmPopupData question);

private:
    CancellationTokenSource _lifetime;
    Subscriptions _subscriptions;
    std::vector<std::weak_ptr<UI::Popup>> _popups;
};

} // namespace ViviruZI::Application
