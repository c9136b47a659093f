#pragma once

#include "Application/Presentation/Navigation/INavigator.h"
#include "Application/Presentation/Navigation/IScreenPresenter.h"
#include "Application/Presentation/Transitions/ScreenTransition.h"
#include "Core/Async/AsyncSemaphore.h"
#include "Core/Event.h"

#include <vector>

namespace ViviruZI::Application {

class IShell;
class MenuSurface;
class PlayerMode;

/// The stack of screens, and the animation of every change in it.
class Navigator : public INavigator, public std::enable_shared_from_this<Navigator> {
public:
    using PresenterFactory = std::function<std::shared_ptr<IScreenPresenter>(AppScreen, const NavigationParam&)>;

    Navigator(std::shared_ptr<MenuSurface> menu, std::shared_ptr<IShell> shell, std::shared_ptr<PlayerMode> playerMode,
              PresenterFactory createPresenter);

    /// Raised first thing in a `Reset`, with the screen that it opens.
    Event<AppScreen> Resetting;
    /// The user is on the way out of the player.
    Event<> LeavingPlayer;

    void NavigateTo(AppScreen screen, NavigationParam param = {}) override;
    void Push(AppScreen screen, NavigationParam param = {}) override;
    void Pop() override;
    void Reset(AppScreen screen, NavigationParam param = {}) override;
    void PopWhenIdle() override;
    AppScreen CurrentScreen() const override { return _current.Screen; }
    const std::shared_ptr<IScreenPresenter>& CurrentPresenter() const { return _current.Presenter; }
    float SafeAreaBottom() const override;
    PopupHost AcquirePopupHost(Toolkit::Ref<> fallback) override;
    void ReleasePopupHost() override;
    void SwitchPassthrough(bool passthrough) override;

    /// Whether a `Push` or a `Pop` is under way.
    bool IsNavigating() const { return _turn.FreePlaces() == 0; }
    /// Completes when the changes of screen that have been asked for so far are over.
    Task<> WhenIdleAsync();

    /// Take the current screen off, and put it back, without navigating.
    void SuspendCurrentScreen();
    void ResumeCurrentScreen();

    void NotifyViewRecentred();
    /// Hides every screen for good.
    void TearDown();

private:
    struct Entry {
        AppScreen Screen = AppScreen::Welcome;
        std::shared_ptr<IScreenPresenter> Presenter;

        Toolkit::Ref<> Root() const { return Presenter ? Presenter->Root() : nullptr; }
        void Hide() const;
    };
    using Turn = AsyncSemaphore::Permit;

    Task<> PushAsync(Entry next, NavigationParam param, Turn turn);
    Task<> PushPlayerAsync(Entry next, NavigationParam param, CancellationToken token);
    Task<> PopWhenIdleAsync(std::shared_ptr<IScreenPresenter> leaving);
    Task<> PopAsync(Turn turn);
    Task<> PopOverlayAsync(CancellationToken token);
    Task<> PopPlayerAsync(CancellationToken token);
    Task<> ReplaceAsync(Entry next, TransitionType type);

    Entry TakeTop();
    void ShowCurrent();
    void HideCurrent();
    void HideStack();
    void RefreshPanels();
    void RefreshRevealedPanels();

    std::shared_ptr<MenuSurface> _menu;
    std::shared_ptr<IShell> _shell;
    std::shared_ptr<PlayerMode> _playerMode;
    PresenterFactory _createPresenter;

    Entry _current;
    NavigationParam _currentParam;
    std::vector<Entry> _navStack;
    /// Held by the `Push` or `Pop` that is under way.
    AsyncSemaphore _turn;
    /// Fired by a `Reset`, after which nothing that was under way may touch the stack.
    CancellationTokenSource _sinceReset;
    Task<> _transition;
    Subscriptions _refreshTimers;
};

} // namespace ViviruZI::Application
