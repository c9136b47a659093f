#pragma once

#include <string>

/// The best star count that each scenario has had on this device, in "highscores.json". Failures are only logged.
namespace ViviruZI::Application::LocalHighscoreHandler {

/// -1 when the scenario has none.
int GetHighScore(const std::string& scenarioKey);
/// Keeps the better of the two.
void SetHighScore(const std::string& scenarioKey, int stars);
void Clear();

/// Takes in what a migration has put into the file since it was read.
void Reload();

} // namespace ViviruZI::Application::LocalHighscoreHandler
