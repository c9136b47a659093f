/*
 * Keeps the screen in use in _current and those to go back to in _navStack, and moves entries
 * between the two. Push and Pop are refused while the turn is held, PopWhenIdle queues for it, and
 * NavigateTo and Reset go ahead without it. Ordinary screens change places through ReplaceAsync,
 * an overlay opens above a screen that stays shown, and the player comes and goes behind a closed
 * curtain. The player's steps wait on the _sinceReset token, so that a Reset ends them before they
 * touch the stack again.
 */
#include "Application/Presentation/Navigation/Navigator.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/PlayerMode.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Application/Presentation/Transitions/FrameAnimation.h"
#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Toolkit/Toolkit.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

using Utils::DeviceDetect::IsVR;

constexpr auto TransitionDuration = 300ms;
constexpr float VRExitFadeSeconds = 0.5f;
constexpr auto VRExitPause = 500ms;
/// How long a new scene or layout is given to settle behind the curtain.
constexpr int SettlingFrames = 5;

/// Sliding a panel past somebody's eyes is unpleasant, so a headset fades.
TransitionType SlideUnlessVR(TransitionType slide)
{
    return IsVR() ? TransitionType::Fade : slide;
}

} // namespace

void Navigator::Entry::Hide() const
{
    if (Presenter)
        Presenter->Hide();
}

Navigator::Navigator(std::shared_ptr<MenuSurface> menu, std::shared_ptr<IShell> shell,
                     std::shared_ptr<PlayerMode> playerMode, PresenterFactory createPresenter)
    : _menu(std::move(menu)),
      _shell(std::move(shell)),
      _playerMode(std::move(playerMode)),
      _createPresenter(std::move(createPresenter))
{
}

// Replaces the current screen and leaves the stack as it is. The turn is not taken, so the running
// fade is kept in _transition for WhenIdleAsync to wait on.
void Navigator::NavigateTo(AppScreen screen, NavigationParam param)
{
    Entry next{screen, _createPresenter(screen, param)};
    _currentParam = std::move(param);
    _transition = ReplaceAsync(std::move(next), TransitionType::Fade);
}

void Navigator::Push(AppScreen screen, NavigationParam param)
{
    // A refused push is dropped, not queued, so a double tap opens one screen. The same screen
    // with a different parameter does go through.
    if (IsNavigating() || (screen == _current.Screen && param == _currentParam))
        return;
    Log::Info(Logs::Nav, "Push: {} → {}", _current.Screen, screen);
    Entry next{screen, _createPresenter(screen, param)};
    // The coroutine owns the turn as an argument, and so gives it back however it ends.
    PushAsync(std::move(next), std::move(param), _turn.TryAcquire()).Forget();
}

void Navigator::Pop()
{
    if (!IsNavigating())
        PopAsync(_turn.TryAcquire()).Forget();
}

void Navigator::PopWhenIdle()
{
    PopWhenIdleAsync(_current.Presenter).Forget();
}

void Navigator::Reset(AppScreen screen, NavigationParam param)
{
    // Comes before any hiding, so that a push or pop waiting on the old token cannot resume into a
    // half-cleared stack.
    _sinceReset.Renew();
    Resetting.Raise(screen);
    ReleasePopupHost();
    // Stacked screens need hiding too, because the one under an overlay is still in sight.
    HideStack();
    // Neither of these lies in the screen container, so neither can fade into the new screen.
    if (_current.Screen == AppScreen::Player || IsTabletOverlay(_current.Screen))
        HideCurrent();
    _shell->CloseOverlay();
    if (_playerMode->IsActive()) {
        Log::Info(Logs::Nav, "Reset({}) while in player mode — leaving player mode first", screen);
        _playerMode->ExitPlayerMode();
    }
    // Not awaited, so the new screen opens while a phone is still turning.
    _playerMode->RestoreOrientationAsync().Forget();
    NavigateTo(screen, std::move(param));
}

float Navigator::SafeAreaBottom() const
{
    return _menu->SafeAreaBottom();
}

PopupHost Navigator::AcquirePopupHost(Toolkit::Ref<> fallback)
{
    return _shell->AcquirePopupHost(std::move(fallback));
}

void Navigator::ReleasePopupHost()
{
    _shell->ReleasePopupHost();
}

void Navigator::SwitchPassthrough(bool passthrough)
{
    _shell->SwitchPassthrough(passthrough);
}

Task<> Navigator::WhenIdleAsync()
{
    (co_await _turn.AcquireAsync()).Reset();
    // NavigateTo and Reset hold no turn, so having had it says nothing about their fade.
    co_await WhenSettled(_transition);
}

// The entry stays in _current, which is how ResumeCurrentScreen finds the presenter to show again.
void Navigator::SuspendCurrentScreen()
{
    Log::Info(Logs::Screen, "suspending {} (presenter #{})", _current.Screen, fmt::ptr(_current.Presenter));
    HideCurrent();
}

void Navigator::ResumeCurrentScreen()
{
    Log::Info(Logs::Screen, "resuming {} (presenter #{}, overlay {})", _current.Screen, fmt::ptr(_current.Presenter),
              IsVR() && IsTabletOverlay(_current.Screen) ? "yes" : "no");
    if (!_current.Presenter)
        return;
    ShowCurrent();
    RefreshRevealedPanels();
}

void Navigator::NotifyViewRecentred()
{
    if (_current.Presenter)
        _current.Presenter->OnViewRecentred();
}

void Navigator::TearDown()
{
    // Cancelled first, so that no waiting push or pop brings a screen back after the hiding below.
    _sinceReset.Cancel();
    _refreshTimers.Clear();
    HideCurrent();
    HideStack();
    ReleasePopupHost();
    _current = {};
}

Task<> Navigator::PushAsync(Entry next, NavigationParam param, [[maybe_unused]] Turn turn)
{
    if (next.Screen == AppScreen::Player)
        co_return co_await PushPlayerAsync(std::move(next), std::move(param), _sinceReset.Token());

    // A screen that lies over another cannot be stacked: what is under it would stay in sight.
    if (IsTabletOverlay(_current.Screen) && !_navStack.empty()) {
        // With Home stacked under a sheet, pushing the details hides the sheet, makes Home current
        // and stacks it again below. Going back from the details then leads to Home, not to the
        // sheet.
        HideCurrent();
        _current = TakeTop();
    }
    _navStack.push_back(_current);
    _currentParam = std::move(param);
    if (IsTabletOverlay(next.Screen)) {
        _current = std::move(next);
        ShowCurrent();
    } else {
        co_await ReplaceAsync(std::move(next), SlideUnlessVR(TransitionType::SlideLeft));
    }
}

Task<> Navigator::PushPlayerAsync(Entry next, NavigationParam param, CancellationToken token)
{
    // A cancelled wait throws here, while the old screen is still shown and the stack unchanged.
    const auto curtain = co_await _playerMode->PrepareLandscapeAsync(token);
    HideCurrent();
    _playerMode->EnterPlayerMode();
    _navStack.push_back(std::exchange(_current, next));
    _currentParam = std::move(param);
    ShowCurrent();

    co_await WaitFramesAsync(Utils::DeviceDetect::IsSmartphone() ? SettlingFrames : 1, token);
    curtain->OpenAsync(PlayerMode::EntryFadeSeconds, token).Forget();
}

Task<> Navigator::PopWhenIdleAsync(std::shared_ptr<IScreenPresenter> leaving)
{
    auto turn = co_await _turn.AcquireAsync(_sinceReset.Token());
    // By the time the turn comes, another screen may have taken over, and popping that one would
    // be wrong. The turn is passed on, so nothing slips in between the check and the pop.
    if (_current.Presenter == leaving)
        co_await PopAsync(std::move(turn));
}

Task<> Navigator::PopAsync([[maybe_unused]] Turn turn)
{
    Log::Info(Logs::Nav, "Pop from: {}", _current.Screen);
    if (_navStack.empty())
        Log::Warning(Logs::AppPresenter, "Cannot pop — navigation stack is empty.");
    else if (IsTabletOverlay(_current.Screen))
        co_await PopOverlayAsync(_sinceReset.Token());
    else if (_current.Screen == AppScreen::Player)
        co_await PopPlayerAsync(_sinceReset.Token());
    else
        co_await ReplaceAsync(TakeTop(), SlideUnlessVR(TransitionType::SlideRight));
}

Task<> Navigator::PopOverlayAsync(CancellationToken token)
{
    // The screen below was never hidden, so it becomes current without another Show; only the bars
    // need to follow it.
    const auto old = std::exchange(_current, TakeTop());
    _menu->UpdateBars(_current.Screen);
    // A reset takes the overlay away, and with it the end of this animation.
    co_await WhenSettled(WithCancellation(old.Presenter->AnimateDismissAsync(), token));
    old.Hide();
    _shell->CloseOverlay();
    RefreshRevealedPanels();
}

Task<> Navigator::PopPlayerAsync(CancellationToken token)
{
    LeavingPlayer.Raise();
    const float fadeSeconds = IsVR() ? VRExitFadeSeconds : PlayerMode::EntryFadeSeconds;
    const auto curtain = CreateCurtain();
    co_await curtain->CloseAsync(fadeSeconds, token);

    HideCurrent();
    co_await WaitFramesAsync(SettlingFrames, token);
    co_await _playerMode->RestoreOrientationAsync(token);
    if (IsVR())
        co_await Delay(VRExitPause, token);

    _playerMode->ExitPlayerMode();
    // Taken after the last wait that can be cancelled. From here to ShowCurrent nothing suspends,
    // so a Reset finds the stack either whole or fully popped.
    _current = TakeTop();
    ShowCurrent();
    RefreshRevealedPanels();
    curtain->OpenAsync(fadeSeconds, token).Forget();
}

Task<> Navigator::ReplaceAsync(Entry next, TransitionType type)
{
    const auto old = std::exchange(_current, next);
    // Read before ShowCurrent, because a presenter that is both old and new would afterwards give
    // its new panel.
    const auto oldPanel = old.Root();
    ShowCurrent();
    co_await ScreenTransition::TransitionAsync(_menu->ScreenContainer(), oldPanel, next.Root(), type,
                                               TransitionDuration);
    // Hiding a presenter that is current again would remove the panel just shown.
    if (old.Presenter != _current.Presenter)
        old.Hide();
}

// The stack must not be empty; PopAsync, PushAsync and HideStack check that first.
Navigator::Entry Navigator::TakeTop()
{
    auto top = std::move(_navStack.back());
    _navStack.pop_back();
    return top;
}

void Navigator::ShowCurrent()
{
    // A copy, because a presenter may navigate while it is being shown.
    const auto shown = _current;
    shown.Presenter->Show(IsTabletOverlay(shown.Screen) ? _shell->OpenOverlay() : _menu->ScreenContainer());
    // If the presenter navigated during Show, the newer screen has already set its own chrome,
    // which must not be overwritten.
    if (shown.Presenter != _current.Presenter)
        return;
    _menu->ApplyChrome(shown.Root(), shown.Screen);
    // The keys stay on a sheet while it covers the screen under it.
    if (const auto root = shown.Root(); root && IsTabletOverlay(shown.Screen))
        root->SetFocusScope(true);
}

void Navigator::HideCurrent()
{
    // The copy keeps the presenter alive through its own Hide, even if _current is replaced
    // meanwhile.
    Entry(_current).Hide();
    _shell->CloseOverlay();
}

void Navigator::HideStack()
{
    while (!_navStack.empty())
        TakeTop().Hide();
}

void Navigator::RefreshPanels()
{
    // Worked on as a copy, because a presenter that navigates during its refresh would change the
    // stack under the loop.
    auto entries = _navStack;
    entries.push_back(_current);
    for (const auto& entry : entries)
        entry.Presenter->ForceRefreshPanel();
}

void Navigator::RefreshRevealedPanels()
{
    // Refreshes at once and again after 100 and 350 ms. A second reveal within that time clears
    // the pending timers and starts both anew, so they do not pile up.
    RefreshPanels();
    _refreshTimers.Clear();
    for (const auto delay : {100ms, 350ms})
        _refreshTimers += MainLoop::Current().After(delay, [this] { RefreshPanels(); });
}

} // namespace ViviruZI::Application
