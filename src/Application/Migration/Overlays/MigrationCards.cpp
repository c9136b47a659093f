/*
 * Builds the migration cards under one root and shows one of them at a time. Derived overlays add
 * the cards they need in their constructors; the `Show...` functions then display a card and, for
 * a question, return a task that its button completes. A card has to be added before it is shown
 * or updated, since the members that refer to it are filled in by the `Add...` functions.
 */
#include "Application/Migration/Overlays/MigrationCards.h"

#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Localization/L.h"

namespace ViviruZI::Application {
namespace {

using namespace Toolkit;

void AddTitle(const Ref<>& card)
{
    card->Add<Label>(L::Migration_Title()).WithClass("confirm-popup__title");
}

} // namespace

MigrationCards::MigrationCards() : _root(Make().WithClass("migration"))
{
    _root->AddStyleSheet(StyleSheet::Load("styles/migration.css"));
    // The root stays hidden until the first `Show`, so building the overlay displays nothing.
    _root->SetDisplayed(false);
}

Task<bool> MigrationCards::ShowConsentAsync()
{
    Show(_consentCard);
    // A fresh completion source for each question; the old one may already hold an answer, which
    // would complete the new task at once. The buttons reach it through `this`, so they complete
    // whichever source is current.
    _consent = {};
    return _consent.GetTask();
}

Task<NoSpaceChoice> MigrationCards::ShowNoSpaceAsync(int neededMB)
{
    // With `neededMB` 350, the "{0}" in the localized text becomes "350". The text is set before
    // the card appears.
    _noSpaceBody->SetText(ReplaceAll(L::Migration_Message_NoSpace(), "{0}", std::to_string(neededMB)));
    Show(_noSpaceCard);
    _noSpaceChoice = {};
    return _noSpaceChoice.GetTask();
}

Ref<> MigrationCards::AddCard(std::string_view name)
{
    return _root->Add().WithName(name).WithClass("migration__card");
}

Ref<> MigrationCards::AddUpdateCard(std::string_view name)
{
    const auto card = AddCard(name);
    AddTitle(card);
    AddBody(card, L::Migration_Message());
    return card;
}

Ref<Label> MigrationCards::AddBody(const Ref<>& parent, std::string text)
{
    return parent->Add<Label>(std::move(text)).WithClass("confirm-popup__body");
}

Ref<> MigrationCards::AddPrimaryButton(const Ref<>& card, std::string text, Action action)
{
    const auto button = card->Add<Button>("", std::move(action)).WithClass("confirm-popup__action-btn");
    button->Add<Label>(std::move(text)).WithClass("confirm-popup__action-label").Unpickable();
    return button;
}

Ref<> MigrationCards::AddSecondaryButton(const Ref<>& card, std::string text, Action action)
{
    // The same button with one more class, so a change to `AddPrimaryButton` affects both kinds.
    return AddPrimaryButton(card, std::move(text), std::move(action)).WithClass("migration__secondary");
}

Ref<> MigrationCards::AddConsentCard(const std::function<void(const Ref<>&)>& addDetails)
{
    _consentCard = AddUpdateCard("migration-consent");
    // Children are laid out in the order they are added, so the details have to come between the
    // message and the closing words.
    if (addDetails)
        addDetails(_consentCard);
    AddBody(_consentCard, L::Migration_Message_BottomMessage());
    // `TrySetResult` lets a second press pass without effect. The lambda captures `this`, so the
    // object must outlive its buttons.
    return AddPrimaryButton(_consentCard, L::Migration_Button(), [this] { _consent.TrySetResult(true); });
}

Ref<> MigrationCards::AddProgressCard()
{
    _progressCard = AddCard("migration-progress").WithClass("migration__card--narrow");
    AddTitle(_progressCard);
    _progressFill = _progressCard->Add().WithClass("migration__track")->Add().WithClass("migration__fill");
    _progressLabel = AddBody(_progressCard, "0%").WithClass("migration__percent");
    return _progressCard;
}

void MigrationCards::AddNoSpaceCard()
{
    _noSpaceCard = AddCard("migration-no-space");
    _noSpaceBody = AddBody(_noSpaceCard, "").WithName("nospace-body");
    AddPrimaryButton(_noSpaceCard, L::Migration_Button_NoSpaceStartFresh(),
                     [this] { _noSpaceChoice.TrySetResult(NoSpaceChoice::StartFresh); });
    AddSecondaryButton(_noSpaceCard, L::Migration_Button_NoSpaceClose(),
                       [this] { _noSpaceChoice.TrySetResult(NoSpaceChoice::Close); });
}

void MigrationCards::AddOfflineCard()
{
    _offlineCard = AddUpdateCard("migration-offline");
    // The button has no action and is disabled: this card only informs, and no task waits for it.
    AddPrimaryButton(_offlineCard, L::Migration_Button(), {})->SetEnabled(false);
}

void MigrationCards::Show(const Ref<>& card)
{
    // Hides the other cards in the same pass, so callers need not know which one was visible
    // before.
    for (const auto& child : _root->Children())
        child->SetDisplayed(child == card);
    _root->SetDisplayed(true);
}

void MigrationCards::SetProgress(size_t done, size_t total)
{
    // `total` is the divisor and must be above zero. For 1 of 3 files the label reads "33%", while
    // the bar keeps the unrounded 33.33 percent.
    const float percent = static_cast<float>(done) * 100 / static_cast<float>(total);
    _progressLabel->SetText(fmt::format("{}%", RoundToInt(percent)));
    _progressFill->Style().SetWidth(Percent(percent));
}

} // namespace ViviruZI::Application
