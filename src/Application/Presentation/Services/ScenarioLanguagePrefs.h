#pragma once

#include <optional>
#include <string>

namespace ViviruZI::Application {

struct ScenarioTexts {
    std::string Name;
    std::string Description;
};

/// The language that the trainee has picked for each scenario, and the scenario's name and description in the
/// languages fetched so far, in "scenario-languages.json". Failures are only logged.
namespace ScenarioLanguagePrefs {

/// Empty when there is none.
std::string GetChoice(const std::string& scenarioKey);
/// A blank locale removes the choice.
void SetChoice(const std::string& scenarioKey, const std::string& locale);
/// Keeps the texts.
void ClearChoices();

/// Texts of another version of the scenario than `serverScenarioId` do not count.
std::optional<ScenarioTexts> GetText(const std::string& scenarioKey, const std::string& locale,
                                     const std::string& serverScenarioId);
void SetText(const std::string& scenarioKey, const std::string& locale, const std::string& serverScenarioId,
             const ScenarioTexts& texts);

} // namespace ScenarioLanguagePrefs
} // namespace ViviruZI::Application
