/*
 * Builds the result card and keeps it in step with its data. The constructor makes the frame and
 * the buttons once; FillLeft and FillRightTop clear and rebuild their own parts from _data, so a
 * result that arrives late changes the data and fills again. The confirm question is a separate
 * element over the root, which PlaceConfirm fits to the card on a headset. Element references go
 * empty with the document, so the public setters check them and do nothing after Dispose.
 */
#include "Player/Overlays/Score/ScorePanel.h"

#include "Core/Async/Waits.h"
#include "Core/Text/Strings.h"
#include "Engine/Runtime/Time.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/TextDirection.h"

#include <algorithm>

namespace ViviruZI::Player {

using namespace Toolkit;

namespace {

constexpr int StarCount = 5;
// With the interval below, the five stars appear after 430, 645, 860, 1075 and 1290 ms.
constexpr auto FirstStarDelay = 430ms;
constexpr auto StarInterval = 215ms;
/// The frame that builds the card is a long one, and must not swallow the fade.
constexpr float LongestFadeStep = 0.05f;

// Holds the element and not the panel, so the panel may be destroyed while the fade waits for a
// frame; the reference is checked again on each pass.
Task<> FadeIn(Ref<> root, float duration)
{
    for (float elapsed = 0; root && elapsed < duration;) {
        // A first frame of 0.4 s counts as 0.05, so in a fade of 0.5 s it moves the opacity to 0.1
        // and not to 0.8.
        elapsed += std::min(Engine::Time::UnscaledDeltaTime(), LongestFadeStep);
        root->Style().SetOpacity(std::min(elapsed / duration, 1.0f));
        co_await NextFrame();
    }
    // A duration of 0 skips the loop and shows the card at once.
    if (root)
        root->Style().SetOpacity(1);
}

Ref<> AddStar(const Ref<>& parent, std::string_view starClass, bool filled)
{
    return parent->Add<Label>(Icons::Star)
        .WithClass(starClass)
        .WithClass(filled ? "score-panel__star--filled" : "score-panel__star--empty")
        .Unpickable();
}

void AddAuthoredText(const Ref<>& parent, std::string_view labelClass, const std::string& text)
{
    UI::TextDirection::SetText(parent->Add<Label>().WithClass(labelClass), text);
}

/// Authors may write more than the card holds.
Ref<> AddScrollingArea(const Ref<>& parent)
{
    return parent->Add<ScrollView>().WithClass("score-panel__scroll");
}

} // namespace

ScorePanel::ScorePanel(std::string name, const PanelSettings& settings, ScorePanelData data, StarReveal reveal,
                       HeadsetFeedback feedback)
    : _document(std::move(name), settings, OverlayOrder::ScoreCard),
      _data(std::move(data)),
      _reveal(reveal),
      _feedback(std::move(feedback))
{
    const auto root = _document.Root();
    _document.AddStyleSheet("score-panel");
    root->Style()
        .SetVariable("--color-primary", UI::BrandColors::Primary)
        .SetVariable("--color-secondary", UI::BrandColors::Secondary);
    _feedback.SoundClicksIn(root);

    _card = root->Add().WithClass("score-panel")->Add().WithClass("score-panel__card");
    _left = _card->Add().WithClass("score-panel__left");
    const auto right = _card->Add().WithClass("score-panel__right");
    _rightTop = right->Add().WithClass("score-panel__right-top");
    _notice = right->Add<Label>().WithClass("score-panel__notice").WithName("score-notice");
    AddButton(right, "score-play-again", _data.ButtonPlayAgain, "score-panel__button--primary",
              "score-panel__button-label--white", &ScorePanel::OnPlayAgain);
    AddButton(right, "score-close", _data.ButtonClose, "score-panel__button--secondary",
              "score-panel__button-label--dark", &ScorePanel::OnClose);
    FillLeft();
    FillRightTop();
    SetNotice(_data.Notice);
    _card->On<Toolkit::GeometryChangedEvent>([this] { PlaceConfirm(); });
}

void ScorePanel::PlaceConfirm()
{
    const auto root = _document.Root();
    // On a headset only the card is there, so the question dims the card, of whatever height, and not the empty panel
    // around it.
    if (!_confirm || !root || !root->HasClass("score-panel--vr"))
        return;
    const auto corner = _card->LocalTo(root, {0, 0});
    const auto size = _card->Layout().Size();
    // Right and bottom are distances from the root's far edges: in a root 1000 wide, a card at 150
    // with a width of 600 gives a left of 150 and a right of 250.
    _confirm->Style()
        .SetLeft(corner.x)
        .SetTop(corner.y)
        .SetRight(root->Layout().Width - corner.x - size.x)
        .SetBottom(root->Layout().Height - corner.y - size.y);
}

void ScorePanel::SetNotice(std::string notice)
{
    if (!_notice)
        return;
    // Emptiness is tested before the text is moved away.
    _notice->SetDisplayed(!notice.empty());
    _notice->SetText(std::move(notice));
}

void ScorePanel::SetOpacity(float opacity)
{
    if (const auto root = _document.Root())
        root->Style().SetOpacity(opacity);
}

Task<> ScorePanel::FadeInAsync(float duration)
{
    return FadeIn(_document.Root(), duration);
}

void ScorePanel::SetResult(int stars, std::string description, std::string message)
{
    if (!_left)
        return;
    _data.Stars = stars;
    // Below 0 the run counts as not completed; both messages are set alike, so the same text shows
    // whichever one FillLeft picks.
    _data.Completed = stars >= 0;
    _data.Description = std::move(description);
    _data.MessageCompleted = _data.MessageStopPlaying = std::move(message);
    // The highscore only rises here: with 3 stored, a result of 4 redraws the right part and a
    // result of 2 leaves it.
    if (_data.Highscore < stars) {
        _data.Highscore = stars;
        FillRightTop();
    }
    FillLeft();
}

void ScorePanel::ShowConfirm(const ScoreConfirmOverlay::Data& data)
{
    if (const auto root = _document.Root())
        _confirm = root->Add(
            ScoreConfirmOverlay::Build(data, [this] { _feedback.PlayPress(); }, [this] { _feedback.PlayHover(); }));
    // The card may already have its final layout, and then no geometry event would come to place
    // the new question.
    PlaceConfirm();
}

void ScorePanel::HideConfirm()
{
    _confirm.Reset();
}

// The pointer to member lets one handler serve both events; it is followed at the press, so
// handlers subscribed after construction are called too.
void ScorePanel::AddButton(const Ref<>& parent, std::string_view name, const std::string& text,
                           std::string_view backgroundClass, std::string_view labelClass, Event<> ScorePanel::* pressed)
{
    const auto button = ScoreConfirmOverlay::BuildButton(
        text, backgroundClass, labelClass, [this, pressed] { (this->*pressed).Raise(); },
        [this] { _feedback.PlayPress(); }, [this] { _feedback.PlayHover(); });
    parent->Add(button).WithName(name);
}

void ScorePanel::FillLeft()
{
    _left->Clear();
    // Stars need a completed run: 3 stars on an unfinished one give MessageStopPlaying, -1 on a
    // finished one gives MessageCompleted, and 0 on a finished one gives five empty stars.
    if (_data.Stars < 0 || !_data.Completed) {
        const std::string& message = _data.Completed ? _data.MessageCompleted : _data.MessageStopPlaying;
        // A scenario without scoring whose ending says nothing leaves no result to show: the scenario and the
        // buttons make the whole card rather than sit beside an empty half.
        const bool hasResult = !IsBlank(message);
        _left->SetDisplayed(hasResult);
        _card->SetClass("score-panel__card--no-result", !hasResult);
        if (hasResult)
            AddAuthoredText(AddScrollingArea(_left), "score-panel__left-centered", message);
        return;
    }
    // An earlier fill without a result may have hidden this half.
    _left->SetDisplayed(true);
    _card->SetClass("score-panel__card--no-result", false);

    _left->Add<Label>(_data.TitleYourScore).WithClass("score-panel__left-title");
    const auto row = _left->Add().WithClass("score-panel__stars-row");
    for (int i = 0; i < StarCount; ++i) {
        // With 3 stars, positions 0 to 2 are earned and 3 and 4 stay empty; a count above 5 fills
        // the row and no more.
        if (i < _data.Stars)
            AddEarnedStar(row, i);
        else
            AddStar(row, "score-panel__star", false);
    }
    if (!_data.Description.empty())
        AddAuthoredText(AddScrollingArea(_left), "score-panel__left-description", _data.Description);
}

void ScorePanel::FillRightTop()
{
    _rightTop->Clear();
    _rightTop->Add<Label>(_data.TitleScenario).WithClass("score-panel__right-subtitle");
    AddAuthoredText(_rightTop, "score-panel__right-label", _data.ScenarioName);
    if (_data.Highscore <= 0)
        return;

    _rightTop->Add().WithClass("score-panel__right-spacer");
    _rightTop->Add<Label>(_data.TitleHighscore).WithClass("score-panel__right-subtitle");
    const auto row = _rightTop->Add().WithClass("score-panel__stars-row-small");
    for (int i = 0; i < StarCount; ++i)
        AddStar(row, "score-panel__star-small", i < _data.Highscore);
}

void ScorePanel::AddEarnedStar(const Ref<>& row, int index)
{
    const auto wrapper = row->Add();
    AddStar(wrapper, "score-panel__star", false);
    const auto star = AddStar(wrapper, "score-panel__star", true);
    // Out of the flow and stretched over the empty star, the filled one grows from nothing without
    // moving the row.
    star->Style().SetPosition(Positioning::Absolute).SetInset(0).SetScale(0);
    star->After(FirstStarDelay + StarInterval * index, [this, star] {
        _reveal(star);
        UI::Notify(_data.OnStarPulse);
    });
}

} // namespace ViviruZI::Player
