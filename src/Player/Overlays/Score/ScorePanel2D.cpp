/*
 * Puts the shared score card on a flat screen, adding the star's growth and a class that follows
 * the panel's shape.
 */
#include "Player/Overlays/Score/ScorePanel2D.h"

namespace ViviruZI::Player {

namespace {

void GrowStar(const Toolkit::Ref<>& star)
{
    star->Style().SetTransitions({{Toolkit::Property::Scale, 350ms, Toolkit::Easing::EaseOutBack}}).SetScale(1);
}

} // namespace

ScorePanel2D::ScorePanel2D(ScorePanelData data)
    : ScorePanel("ScorePanel2D", OverlayDocument::FlatSettings(), std::move(data), GrowStar)
{
    const auto root = _document.Root();
    const auto panel = root->Get(".score-panel");
    // A panel 540 wide and 960 high gets the class; a square one does not.
    panel->On<Toolkit::GeometryChangedEvent>(
        [root, panel] { root->SetClass("score-panel--upright", panel->Height() > panel->Width()); });
}

} // namespace ViviruZI::Player
