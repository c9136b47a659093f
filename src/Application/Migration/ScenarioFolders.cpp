/*
 * Converts between a scenario's key and the name of its folder, and lists the folders of a root
 * that bear such a name.
 */
#include "Application/Migration/ScenarioFolders.h"

#include "Core/Files/Files.h"

namespace ViviruZI::Application::ScenarioFolders {
namespace {
constexpr std::string_view Prefix = "Scenario";
}

std::string NameOf(std::string_view keyValue)
{
    return std::string(Prefix).append(keyValue);
}

std::string KeyValueOf(std::string_view folderName)
{
    // "Scenario12" gives "12", while "Other12" and the bare "Scenario" both give an empty key.
    return std::string(folderName.starts_with(Prefix) ? folderName.substr(Prefix.size()) : "");
}

std::vector<std::filesystem::path> List(const std::filesystem::path& root)
{
    auto folders = Files::ListDirectories(root / Parent);
    std::erase_if(folders, [](const auto& folder) { return !folder.filename().string().starts_with(Prefix); });
    return folders;
}

} // namespace ViviruZI::Application::ScenarioFolders
