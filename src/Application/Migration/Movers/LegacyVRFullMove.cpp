#include "Application/Migration/Movers/FullMove.h"
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/Overlays/MigrationOverlay.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Async/Waits.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"

#include <fmt/ranges.h>

#include <map>

namespace ViviruZI::Application::LegacyVRDataMover {
namespace {

constexpr int AutoRetries = 2;
constexpr auto AutoRetryDelay = 1500ms;

void LogEnumerationBreakdown(const FullMove::Items& files, const FullMove::Path& internalPath)
{
    std::map<std::string, int> countsByExtension;
    for (const auto& file : files)
        ++countsByExtension[file.SourcePath.has_extension() ? file.SourcePath.extension().string() : "(none)"];
    std::vector<std::string> counts;
    for (const auto& [extension, count] : countsByExtension)
        counts.push_back(fmt::format("{}={}", extension, count));
    Log::Info("[{}] Files by extension: {}", LogTag, fmt::join(counts, ", "));

    try {
        for (const auto& folder : Files::ListDirectories(internalPath / ScenarioFolders::Parent)) {
            std::vector<std::string> topLevel;
            for (const auto& file : Files::ListFiles(folder))
                topLevel.push_back(file.filename().string());
            Log::Info("[{}]   {}: total={}, topLevel=[{}]", LogTag, folder.filename().string(),
                      Files::ListFilesRecursively(folder).size(), fmt::join(topLevel, ", "));
        }
    } catch (const FileError& error) {
        Log::Warning("[{}] Per-scenario listing failed: {}", LogTag, error.what());
    }
}

constexpr FullMove Move{LogTag, {MarkerKey}, LogEnumerationBreakdown};

Task<MigrationResult> RunWithAutoRetriesAsync(std::shared_ptr<MigrationOverlay> overlay, FullMove::Items files)
{
    auto result = co_await overlay->RunMigrationWithProgressAsync(files);
    for (int retry = 1; result.HadErrors && retry <= AutoRetries; ++retry) {
        Log::Info("[{}] Auto-retry {}/{} — {} file(s) still failing.", LogTag, retry, AutoRetries, result.FilesFailed);
        co_await Delay(AutoRetryDelay);
        result = co_await overlay->RunMigrationWithProgressAsync(files);
    }
    co_return result;
}

Task<> MoveUntilDoneOrSkippedAsync(std::shared_ptr<MigrationOverlay> overlay, FullMove::Items files)
{
    auto result = co_await RunWithAutoRetriesAsync(overlay, files);
    while (result.HadErrors && co_await overlay->ShowErrorAsync() == MigrationOverlay::ErrorChoice::Retry) {
        Log::Info("[{}] User chose Retry after migration errors.", LogTag);
        result = co_await RunWithAutoRetriesAsync(overlay, files);
    }

    if (result.HadErrors) {
        Log::Warning("[{}] User skipped after errors — {} file(s) left unmigrated. Marker saved; will not retry.",
                     LogTag, result.FilesFailed);
    }
    Log::Info("[{0}] RunAsync DONE: moved={1}, errors={2}, hadErrors={3}, userSkipped={3}.", LogTag, result.FilesMoved,
              result.FilesFailed, BoolText(result.HadErrors));
    Move.Marker.Set();
}

} // namespace

bool IsApplicable()
{
    return Move.IsApplicable();
}

Task<bool> RunAsync(std::shared_ptr<MigrationOverlay> overlay)
{
    return FullMove::RunAsync(Move, overlay, std::bind_front(MoveUntilDoneOrSkippedAsync, overlay));
}

} // namespace ViviruZI::Application::LegacyVRDataMover
