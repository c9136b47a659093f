/*
 * Runs the full move on a phone or tablet as a single pass. `FullMove::RunAsync` does the shared
 * steps and calls `MoveOnceAsync` with the files after consent.
 */
#include "Application/Migration/Movers/MobileLegacyDataMover.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Movers/FullMove.h"
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"

namespace ViviruZI::Application::MobileLegacyDataMover {
namespace {

constexpr FullMove Move{Logs::MobileLegacyDataMover, {MarkerKey}};

Task<> MoveOnceAsync(std::shared_ptr<MobileMigrationOverlay> overlay, FullMove::Items files)
{
    const auto result = co_await overlay->RunMigrationWithProgressAsync(files);
    Log::Info(Move.LogCategory, "RunAsync DONE: moved={}, errors={}, skippedByUser={}, hadErrors={}.",
              result.FilesMoved, result.FilesFailed, result.FilesSkipped, BoolText(result.HadErrors));
    // Set before the error card is awaited, so closing the application while the card is open does
    // not cause the move to be offered again.
    Move.Marker.Set();
    if (result.HadErrors)
        co_await overlay->ShowErrorAsync();
}

} // namespace

bool IsApplicable()
{
    return Move.IsApplicable();
}

Task<bool> RunAsync(std::shared_ptr<MobileMigrationOverlay> overlay)
{
    return FullMove::RunAsync(Move, overlay, std::bind_front(MoveOnceAsync, overlay));
}

} // namespace ViviruZI::Application::MobileLegacyDataMover
