#pragma once

#include "Application/Presentation/Screens/Scenario/ScenarioOnScreen.h"
#include "Application/Presentation/Services/ScenarioLanguagePrefs.h"

namespace ViviruZI::Application {

/// The language in which the details screen's scenario is held, and its name and description in that language.
class ScenarioLanguageChoice : public std::enable_shared_from_this<ScenarioLanguageChoice> {
public:
    explicit ScenarioLanguageChoice(std::shared_ptr<ScenarioOnScreen> scenario);

    /// `Texts` has something new to say.
    Event<> TextsChanged;

    /// The catalogue's own until a translation has arrived.
    ScenarioTexts Texts() const;

    /// The locale the scenario is held in; empty when it names none.
    const std::string& Locale() const { return _locale; }
    /// A role-play's persona and briefing in that locale, once fetched.
    const std::optional<RoleplayBriefing>& LocalizedBriefing() const { return _localizedBriefing; }

    /// Shows the language row, and fetches the translation when it is still missing.
    void Apply();
    void ShowPopup();

private:
    void Select(const std::string& locale);
    std::optional<ScenarioTexts> CachedTexts() const;
    Task<> FetchLocalizedTextAsync(std::string scenarioId, std::string locale);

    std::shared_ptr<ScenarioOnScreen> _scenario;
    std::vector<std::string> _offeredLocales;
    std::string _locale;
    std::optional<RoleplayBriefing> _localizedBriefing;
};

} // namespace ViviruZI::Application
