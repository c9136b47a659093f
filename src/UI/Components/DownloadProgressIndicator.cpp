/*
 * Shows a download's state either as an icon on a coloured disc or as a ring painted by hand.
 * SetState stores the state, sets the styles and asks for a repaint; DrawRing later reads the
 * stored values. ShowsRing decides between the two looks for both.
 */
#include "UI/Components/DownloadProgressIndicator.h"

#include "Engine/Math/Scalars.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Utils/BrandColors.h"

namespace ViviruZI::UI {

DownloadProgressIndicator::DownloadProgressIndicator()
{
    AddClass("scenario-card__download");
    _icon = Add<Label>(Toolkit::Icons::ArrowDown).WithClass("scenario-card__download-icon icon");
    AddDrawing([this](Toolkit::Painter& painter) { DrawRing(painter); });
}

void DownloadProgressIndicator::SetState(CardDownloadState state, float progress)
{
    _state = state;
    _progress = Engine::Clamp01(progress);

    const bool hasUpdate = state == CardDownloadState::UpdateAvailable;
    const Color disc = hasUpdate ? Engine::Colors::White : BrandColors::Secondary;
    SetDisplayed(state != CardDownloadState::None);
    // The ring states clear the background, so that only the translucent disc from DrawRing lies
    // behind the ring.
    Style().SetBackgroundColor(ShowsRing() ? Engine::Colors::Clear : disc);
    _icon->SetText(hasUpdate ? Toolkit::Icons::Refresh : Toolkit::Icons::ArrowDown);
    _icon->SetDisplayed(!ShowsRing());
    // The painted ring depends on the stored fields, so a change of progress alone needs this as
    // well.
    Repaint();
}

bool DownloadProgressIndicator::ShowsRing() const
{
    return _state == CardDownloadState::Queued || _state == CardDownloadState::Downloading;
}

void DownloadProgressIndicator::DrawRing(Toolkit::Painter& painter) const
{
    if (!ShowsRing())
        return;

    const Vec2 center = painter.ContentBox().Center();
    const float radius = painter.ContentBox().Width / 2 - 1;
    const auto arc = [&](float from, float to) -> Toolkit::Painter& {
        return painter.BeginPath().Arc(center, radius, from, to);
    };

    arc(0, 360).Fill({0, 0, 0, 0.3f});
    if (_state == CardDownloadState::Downloading) {
        // Starts a quarter turn before angle 0. At a progress of 0.25 the arc runs from -90 to 0
        // degrees, and at 1 from -90 to 270, a full circle.
        arc(-90, _progress * 360 - 90).Stroke({BrandColors::Secondary, 3, Toolkit::LineCap::Round});
        return;
    }
    // Twelve dashes of 20 degrees with gaps of 10: 0 to 20, 30 to 50, and so on up to 330 to 350.
    for (float dash = 0; dash < 360; dash += 30)
        arc(dash, dash + 20).Stroke({BrandColors::Secondary, 3});
}

} // namespace ViviruZI::UI
