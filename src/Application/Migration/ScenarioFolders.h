#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Where every version keeps a downloaded scenario: `<root>/Scenarios/Scenario<key>/`.
namespace ViviruZI::Application::ScenarioFolders {

constexpr const char* Parent = "Scenarios";
constexpr const char* DescriptionFile = "scenarioData.json";
constexpr const char* ManifestFile = "scenarioManifest.json";
/// What version 4 kept in place of a manifest.
constexpr const char* StatusFile = "scenarioStatusData.json";

std::string NameOf(std::string_view keyValue);
/// Empty for a name that is not a scenario folder's.
std::string KeyValueOf(std::string_view folderName);

/// Throws when they cannot be listed.
std::vector<std::filesystem::path> List(const std::filesystem::path& root);

} // namespace ViviruZI::Application::ScenarioFolders
