/*
 * Runs the full move behind the overlay, with automatic retries first and the user's decision
 * after that. `RunAsync` passes the `Move` settings and a callback to `FullMove::RunAsync`, which
 * calls back with the files once consent is given. The callback repeats rounds of passes until one
 * ends without errors or the user skips, and then sets the marker.
 */
#include "Application/LogCategories.h"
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

// Counts only the repeats: one round is a first pass and up to two more, each after the delay.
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
    Log::Info(Logs::LegacyVRDataMover, "Files by extension: {}", fmt::join(counts, ", "));

    // The listing is only for the log, so a failure here must not stop the move.
    try {
        for (const auto& folder : Files::ListDirectories(internalPath / ScenarioFolders::Parent)) {
            std::vector<std::string> topLevel;
            for (const auto& file : Files::ListFiles(folder))
                topLevel.push_back(file.filename().string());
            Log::Info(Logs::LegacyVRDataMover, "  {}: total={}, topLevel=[{}]", folder.filename().string(),
                      Files::ListFilesRecursively(folder).size(), fmt::join(topLevel, ", "));
        }
    } catch (const FileError& error) {
        Log::Warning(Logs::LegacyVRDataMover, "Per-scenario listing failed: {}", error.what());
    }
}

constexpr FullMove Move{Logs::LegacyVRDataMover, {MarkerKey}, LogEnumerationBreakdown};

Task<MigrationResult> RunWithAutoRetriesAsync(std::shared_ptr<MigrationOverlay> overlay, FullMove::Items files)
{
    // Each pass gets the complete list again, not just the failures. `result` is overwritten, so
    // it describes the last pass and is not a sum.
    auto result = co_await overlay->RunMigrationWithProgressAsync(files);
    for (int retry = 1; result.HadErrors && retry <= AutoRetries; ++retry) {
        Log::Info(Logs::LegacyVRDataMover, "Auto-retry {}/{} — {} file(s) still failing.", retry, AutoRetries,
                  result.FilesFailed);
        co_await Delay(AutoRetryDelay);
        result = co_await overlay->RunMigrationWithProgressAsync(files);
    }
    co_return result;
}

Task<> MoveUntilDoneOrSkippedAsync(std::shared_ptr<MigrationOverlay> overlay, FullMove::Items files)
{
    auto result = co_await RunWithAutoRetriesAsync(overlay, files);
    // The error card is shown only if errors remain. Choosing Retry starts a whole new round, with
    // up to three passes, before the user is asked again.
    while (result.HadErrors && co_await overlay->ShowErrorAsync() == MigrationOverlay::ErrorChoice::Retry) {
        Log::Info(Logs::LegacyVRDataMover, "User chose Retry after migration errors.");
        result = co_await RunWithAutoRetriesAsync(overlay, files);
    }

    if (result.HadErrors) {
        Log::Warning(Logs::LegacyVRDataMover,
                     "User skipped after errors — {} file(s) left unmigrated. Marker saved; will not retry.",
                     result.FilesFailed);
    }
    // Argument 2 is printed twice on purpose: the loop ends with errors only when the user did not
    // choose Retry, so both values are the same.
    Log::Info(Logs::LegacyVRDataMover, "RunAsync DONE: moved={0}, errors={1}, hadErrors={2}, userSkipped={2}.",
              result.FilesMoved, result.FilesFailed, BoolText(result.HadErrors));
    // Set after a skip too, so the files left behind do not bring the move up again.
    Move.Marker.Set();
}

} // namespace

bool IsApplicable()
{
    return Move.IsApplicable();
}

Task<bool> RunAsync(std::shared_ptr<MigrationOverlay> overlay)
{
    // The bound callback holds its own reference to the overlay, which keeps it alive for as long
    // as the callback exists.
    return FullMove::RunAsync(Move, overlay, std::bind_front(MoveUntilDoneOrSkippedAsync, overlay));
}

} // namespace ViviruZI::Application::LegacyVRDataMover
