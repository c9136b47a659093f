/*
 * Builds a question card with a confirm and a cancel button as a detached tree, which the caller
 * adds to its own. Both buttons come from BuildButton, which the score panel uses for its own
 * buttons too, so feedback on press and hover is wired in one place.
 */
#include "Player/Overlays/Score/ScoreConfirmOverlay.h"

#include "Core/Text/Strings.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Events/Clickable.h"
#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::Player::ScoreConfirmOverlay {

using namespace Toolkit;

Ref<> Build(const Data& data, const Action& onPress, const Action& onHover)
{
    const auto root = Make().WithClass("score-panel__confirm");
    const auto card = root->Add().WithClass("score-panel__confirm-card");
    card->Add<Label>(data.Title).WithClass("score-panel__confirm-title");
    // A blank body leaves the title directly above the buttons.
    if (!IsBlank(data.Body))
        card->Add<Label>(UI::RichTextHelper::Paragraph(data.Body)).WithClass("score-panel__confirm-body");
    card->Add(BuildButton(data.ConfirmText, "score-panel__button--primary", "score-panel__button-label--white",
                          data.OnConfirm, onPress, onHover));
    card->Add(BuildButton(data.CancelText, "score-panel__confirm-btn--quiet", "score-panel__button-label--dark",
                          data.OnCancel, onPress, onHover));
    return root;
}

// The actions come by value because the handlers keep them beyond this call.
Ref<> BuildButton(const std::string& text, std::string_view backgroundClass, std::string_view labelClass, Action action,
                  Action onPress, Action onHover)
{
    const auto button = Make().WithClass("score-panel__button").WithClass(backgroundClass);
    button->Add<Label>(text).WithClass("score-panel__button-label").WithClass(labelClass).Unpickable();
    // The press feedback is registered ahead of the button's own action, which may take the card
    // away.
    button->AddManipulator<Clickable>(std::move(onPress))->AddAction(std::move(action));
    if (onHover)
        button->On<PointerEnterEvent>(std::move(onHover));
    return button;
}

} // namespace ViviruZI::Player::ScoreConfirmOverlay
