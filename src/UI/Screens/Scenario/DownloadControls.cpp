/*
 * Turns a download state, a progress value and a few independent flags into the look of the
 * scenario's buttons and whether they can be pressed. A change of state dresses the main button
 * and then refreshes the controls around it, whereas a flag setter stores its value and recomputes
 * just what depends on it. Progress counts while the state is a filling one, and a full bar leads
 * to `Downloaded` through a short timer.
 */
#include "UI/Screens/Scenario/DownloadControls.h"

#include "Engine/Math/Scalars.h"
#include "Localization/L.h"
#include "UI/Utils/BrandColors.h"

namespace ViviruZI::UI {

using enum DownloadState;

namespace {

/// Time for the fill to reach the end before the button changes.
constexpr auto CompletionDelay = 300ms;

} // namespace

DownloadControls::DownloadControls(const Ref<>& root)
    : _button(root->Get<Button>("#download-btn")),
      _track(root->Get("#download-track")),
      _fill(root->Get("#download-fill")),
      _stripes(_button->Add<QueuedStripes>()),
      _label(root->Get<Label>("#download-label")),
      _size(root->Get<Label>("#download-size")),
      _cancel(root->Get("#cancel-label")),
      _waitingLabel(root->Get("#queued-waiting-label")),
      _delete(root->Get("#delete-btn")),
      _quality(root->Get("#quality-btn")),
      _playElsewhere(root->Get("#play-btn"))
{
    _fill->Style().SetBackgroundColor(BrandColors::Primary);
    _label->SetText(L::ScenarioDetails_Button_Download());
}

bool DownloadControls::IsFilling() const
{
    return _state == Downloading || _state == Migrating;
}

void DownloadControls::SetState(DownloadState state)
{
    // Repeating the current state keeps a pending completion alive. A different state cancels it,
    // so a late timer cannot overwrite the newer state with `Downloaded`.
    if (std::exchange(_state, state) != state)
        _completion.Cancel();

    DressButton();
    _waitingLabel->SetDisplayed(false);
    _cancel->SetDisplayed(state == Queued || state == Downloading);
    // For these two states the quality button keeps what it had: coming from `Downloaded` it stays
    // enabled, coming from `Downloading` it stays disabled.
    if (state != UpdateAvailable && state != MigrationAvailable)
        _quality->SetEnabled(state == NotDownloaded || state == Downloaded);
    UpdateDeleteButton();
    UpdateEnabled();
}

void DownloadControls::DressButton()
{
    const bool isBusy = _state == Queued || IsFilling();
    _button->SetClass("scenario-details__download-btn--progress", isBusy);
    _button->SetClass("scenario-details__download-btn--ready", _state == Downloaded);
    _track->SetDisplayed(isBusy);
    _label->Style().SetOpacity(isBusy ? 0 : 1);
    _size->SetDisplayed(_state == NotDownloaded);

    if (_state == Queued)
        _stripes->Start();
    else
        _stripes->Stop();

    // A busy button keeps its fill, so going from `Queued` to `Downloading` does not reset the
    // width. The label keeps its old text too, hidden by the opacity above.
    if (isBusy)
        return;
    SetFill(0);
    _label->SetText(_state == NotDownloaded ? L::ScenarioDetails_Button_Download()
                    : _state == Downloaded  ? L::ScenarioDetails_Button_Start()
                                            : L::ScenarioDetails_Button_Update());
}

void DownloadControls::SetProgress(float progress)
{
    // A report that arrives after the state has moved on is dropped, so it cannot refill a button
    // that already reads as start or update.
    if (!IsFilling())
        return;

    SetFill(Engine::Clamp01(progress));
    // The first report of 1 starts the timer, and further ones leave it running instead of pushing
    // it back. A report below 1 withdraws it.
    if (progress < 1)
        _completion.Cancel();
    else if (!_completion.IsPending())
        _completion = _button->After(CompletionDelay, [this] { SetState(Downloaded); });
}

/// The fill glides forwards and jumps back.
void DownloadControls::SetFill(float fraction)
{
    // From 0.6 to 0.2 the empty inline list switches the transition off and the width jumps. From
    // 0.2 to 0.6 the inline value is cleared, so the style sheet's transition applies again.
    if (fraction < std::exchange(_lastFill, fraction))
        _fill->Style().SetTransitions({});
    else if (fraction > 0)
        _fill->Style().Clear(Property::Transition);
    _fill->Style().SetWidth(Toolkit::Percent(100 * fraction));
}

void DownloadControls::SetSize(const std::optional<std::string>& size)
{
    _size->SetText(size ? "· " + *size : "");
}

void DownloadControls::ShowDelete(bool allowed)
{
    // The flag is stored as well, so the next state change shows or hides the button by the usual
    // rule.
    _canDelete = allowed;
    _delete->SetDisplayed(allowed);
}

void DownloadControls::SetCanDelete(bool allowed)
{
    // An unchanged value does nothing, so it does not disturb what `ShowDelete` has just
    // displayed.
    if (std::exchange(_canDelete, allowed) != allowed)
        UpdateDeleteButton();
}

void DownloadControls::UpdateDeleteButton()
{
    _delete->SetDisplayed(_canDelete && (_state == Downloaded || _state == UpdateAvailable));
}

void DownloadControls::SetNetworkEnabled(bool enabled)
{
    _isOffline = !enabled;
    UpdateEnabled();
}

void DownloadControls::SetLocked(bool locked)
{
    _isLocked = locked;
    _playElsewhere->SetEnabled(!locked);
    UpdateEnabled();
}

void DownloadControls::SetAvailable(bool available)
{
    _isAvailable = available;
    UpdateEnabled();
}

void DownloadControls::UpdateEnabled()
{
    const bool isOnDevice = _state == Downloaded || _state == UpdateAvailable || _state == MigrationAvailable;
    // Offline, `UpdateAvailable` still passes but `Queued` does not. The lock and unavailability
    // win over both.
    const bool enabled = _isAvailable && !_isLocked && (!_isOffline || isOnDevice);
    _button->SetEnabled(enabled);
    // The brand's colour invites a press; a button that takes none keeps the style sheet's disabled look.
    if (_state == Downloaded && enabled)
        _button->Style().SetBackgroundColor(BrandColors::Primary);
    else
        _button->Style().Clear(Property::BackgroundColor);
}

} // namespace ViviruZI::UI
