#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Player/Overlays/HeadsetFeedback.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Player/Overlays/Score/ScoreConfirmOverlay.h"
#include "Player/Overlays/Score/ScorePanelData.h"
#include "Toolkit/Controls/Label.h"

namespace ViviruZI::Player {

/// The card at the end of a run, as far as the flat and the VR card agree: stars or a message, the highscore, and the
/// buttons to play again or close.
class ScorePanel {
public:
    using ScorePanelData = Player::ScorePanelData;

    Event<> OnPlayAgain;
    Event<> OnClose;

    virtual ~ScorePanel() = default;

    void SetOpacity(float opacity);
    /// Takes seconds. It ends early, without an error, when the card goes.
    Task<> FadeInAsync(float duration);

    /// Shows a result that arrived after the card: stars with a description, or below 0 a message.
    void SetResult(int stars, std::string description, std::string message);

    /// Empty for none.
    void SetNotice(std::string notice);

    /// Replaces the question that is shown, if any.
    void ShowConfirm(const ScoreConfirmOverlay::Data& data);
    void HideConfirm();

    virtual void Dispose() { _document.Dispose(); }

protected:
    /// Brings an earned star from nothing to its full size.
    using StarReveal = void (*)(const Toolkit::Ref<>& star);

    ScorePanel(std::string name, const Toolkit::PanelSettings& settings, ScorePanelData data, StarReveal reveal,
               HeadsetFeedback feedback = {});

    OverlayDocument _document;

private:
    void AddButton(const Toolkit::Ref<>& parent, std::string_view name, const std::string& text,
                   std::string_view backgroundClass, std::string_view labelClass, Event<> ScorePanel::* pressed);
    void FillLeft();
    void FillRightTop();
    void PlaceConfirm();
    void AddEarnedStar(const Toolkit::Ref<>& row, int index);

    ScorePanelData _data;
    StarReveal _reveal;
    HeadsetFeedback _feedback;
    Toolkit::Ref<> _card;
    Toolkit::Ref<> _left;
    Toolkit::Ref<> _rightTop;
    Toolkit::Ref<Toolkit::Label> _notice;
    Toolkit::Owned<> _confirm;
};

} // namespace ViviruZI::Player
