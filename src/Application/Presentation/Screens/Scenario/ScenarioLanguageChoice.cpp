/*
 * Keeps the locale chosen for one scenario and supplies its name and description in it. Texts
 * answers at once from the stored translation or the catalogue, while Apply starts a fetch for
 * what is missing. When the fetch ends, TextsChanged tells listeners to read Texts again. The
 * translated briefing lives only in this object and always belongs to the current locale.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioLanguageChoice.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Services/ScenarioLanguages.h"
#include "Core/Log.h"
#include "Localization/L.h"
#include "Platform/Services/IContentService.h"
#include "UI/Popups/SelectorPopup.h"

namespace ViviruZI::Application {

ScenarioLanguageChoice::ScenarioLanguageChoice(std::shared_ptr<ScenarioOnScreen> scenario)
    : _scenario(std::move(scenario)),
      _offeredLocales(ScenarioLanguages::Offered(_scenario->Summary)),
      _locale(ScenarioLanguages::Resolve(_scenario->Summary))
{
}

ScenarioTexts ScenarioLanguageChoice::Texts() const
{
    // Each field falls back by itself, so a translation with a name but no description is shown
    // with the catalogue's description.
    const auto cached = CachedTexts().value_or(ScenarioTexts());
    const auto& summary = _scenario->Summary;
    return {cached.Name.empty() ? summary.Name : cached.Name,
            cached.Description.empty() ? summary.Description : cached.Description};
}

void ScenarioLanguageChoice::Apply()
{
    _scenario->Panel->SetLanguage(ScenarioLanguages::DisplayName(_locale), _offeredLocales.size() > 1);
    const auto& summary = _scenario->Summary;
    const bool needsTranslation =
        !_locale.empty() && !summary.Id.empty() && _locale != ScenarioLanguages::Normalize(summary.PrimaryLocale);
    // A role-play's briefing is kept only for the showing, so it is fetched again with each.
    const bool needsBriefing = summary.Kind == ScenarioKind::Roleplay && !_localizedBriefing;
    if (needsTranslation && (!CachedTexts() || needsBriefing))
        Showing::Run(FetchLocalizedTextAsync(summary.Id, _locale), Logs::Roleplay,
                     "translation fetch failed: ", Log::Level::Warning)
            .Forget();
}

void ScenarioLanguageChoice::ShowPopup()
{
    UI::SelectorPopupData choice{.Title = L::LanguageSelectionPopup_Title(), .SelectedIndex = 0};
    for (const auto& locale : _offeredLocales) {
        // The size before the push is the index this locale is about to get: with two options
        // already listed, a match yields 2.
        if (locale == _locale)
            choice.SelectedIndex = static_cast<int>(choice.Options.size());
        choice.Options.push_back(ScenarioLanguages::DisplayName(locale));
    }
    // Every offered locale was added in order, so the popup's index is also valid for
    // _offeredLocales.
    if (!choice.Options.empty())
        _scenario->Showing->Choose(choice, [this](size_t index) { Select(_offeredLocales[index]); });
}

void ScenarioLanguageChoice::Select(const std::string& locale)
{
    // The exchange stores the new locale and compares the old one. Choosing the same language
    // again keeps the briefing and fetches nothing.
    if (std::exchange(_locale, locale) == locale)
        return;
    _localizedBriefing.reset();
    ScenarioLanguagePrefs::SetChoice(_scenario->Key.Value, _locale);
    Log::Info(Logs::Roleplay, "{} will be held in {}", _scenario->Key.Value, _locale);
    // Raised before the fetch, so that the screen leaves the previous language at once and shows
    // stored or catalogue texts meanwhile.
    TextsChanged.Raise();
    Apply();
}

std::optional<ScenarioTexts> ScenarioLanguageChoice::CachedTexts() const
{
    const auto texts = ScenarioLanguagePrefs::GetText(_scenario->Key.Value, _locale, _scenario->Summary.Id);
    // An entry without a name counts as missing, which makes Apply fetch it again.
    return texts && !texts->Name.empty() ? texts : std::nullopt;
}

// The arguments are copies because the task runs on unattended, and _locale may change while it
// waits.
Task<> ScenarioLanguageChoice::FetchLocalizedTextAsync(std::string scenarioId, std::string locale)
{
    const auto& showing = *_scenario->Showing;
    const auto fetched = co_await showing.Await(
        showing.Deps.Platform->Content()->GetScenarioLocalizedAsync(scenarioId, locale, showing.Token()));
    if (!fetched.IsSuccess) {
        Log::Info(Logs::Roleplay, "could not fetch {} in {}: {}", scenarioId, locale, fetched.Error);
        co_return;
    }
    ScenarioLanguagePrefs::SetText(_scenario->Key.Value, locale, scenarioId,
                                   {fetched.Value.Name, fetched.Value.Description});
    // The texts were stored under the locale they were asked for and stay useful. The briefing has
    // no such key, so one that arrives after another language was picked must be dropped.
    if (locale != _locale)
        co_return;
    _localizedBriefing = fetched.Value.Roleplay;
    TextsChanged.Raise();
}

} // namespace ViviruZI::Application
