/*
 * Adds to the shared cards what a phone needs: a way to skip a move that takes long, an error card
 * that is only acknowledged, and a card about the network. The skip button does not stop anything
 * itself. It raises a flag that `OnFileDone` reads at the next progress report, where returning
 * false ends the move.
 */
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Localization/L.h"

namespace ViviruZI::Application {

MobileMigrationOverlay::MobileMigrationOverlay()
{
    Root().WithName("mobile-migration-overlay-root").WithClass("migration--mobile");
    AddConsentCard();

    const auto progressCard = AddProgressCard();
    _skipNote = AddBody(progressCard, L::Migration_Message_Timeout()).WithClass("migration__skip-note");
    _skipButton = AddSecondaryButton(progressCard, L::Migration_Button_Timeout(), [this] { _isSkipRequested = true; });
    OfferSkip(false);

    AddNoSpaceCard();

    _errorCard = AddCard("migration-error");
    AddBody(_errorCard, L::Migration_Message_Error());
    AddPrimaryButton(_errorCard, L::Home_Button_LmsModeClose(), [this] { _errorAcknowledged.TrySetResult(); });

    _networkRequiredCard = AddUpdateCard("migration-network-required");
    AddBody(_networkRequiredCard, L::Migration_Message_NetworkRequired());

    AddOfflineCard();
}

Task<MigrationResult> MobileMigrationOverlay::RunMigrationWithProgressAsync(std::vector<FileMoveItem> files)
{
    ShowProgressCard();
    // Clears what an earlier run left behind; a leftover request would stop this run at its first
    // report.
    OfferSkip(false);
    _isSkipRequested = false;
    return MoveFilesAsync(std::move(files), Logs::MobileMigrationOverlay,
                          [self = shared_from_this(), start = Clock::Now()](size_t done, size_t total) {
                              return self->OnFileDone(done, total, Clock::Now() - start);
                          });
}

Task<> MobileMigrationOverlay::ShowErrorAsync()
{
    Show(_errorCard);
    _errorAcknowledged = {};
    return _errorAcknowledged.GetTask();
}

bool MobileMigrationOverlay::OnFileDone(size_t done, size_t total, Duration elapsed)
{
    SetProgress(done, total);
    // Evaluated only on a report, so the button can appear later than `SkipTimeout` while a large
    // file is under way.
    OfferSkip(elapsed >= SkipTimeout);
    // A request at 7 of 10 logs 3 files left and stops. At 10 of 10 nothing is left to skip, so
    // the run ends normally.
    if (!_isSkipRequested || done == total)
        return true;
    Log::Warning(Logs::MobileMigrationOverlay, "User pressed Skip at {}/{} — {} files left unprocessed.", done, total,
                 total - done);
    return false;
}

void MobileMigrationOverlay::OfferSkip(bool offered)
{
    _skipNote->SetDisplayed(offered);
    _skipButton->SetDisplayed(offered);
}

} // namespace ViviruZI::Application
