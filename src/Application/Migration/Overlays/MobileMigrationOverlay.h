#pragma once

#include "Application/Migration/FileMove.h"
#include "Application/Migration/Overlays/MigrationCards.h"

namespace ViviruZI::Application {

/// The questions and progress of the move on a phone or tablet. It dims the screen beneath and takes its touches.
/// Own it by `shared_ptr`.
class MobileMigrationOverlay : public MigrationCards, public std::enable_shared_from_this<MobileMigrationOverlay> {
public:
    static constexpr Duration SkipTimeout = 30s;

    MobileMigrationOverlay();

    /// After `SkipTimeout` the user may skip the files that have not been started.
    Task<MigrationResult> RunMigrationWithProgressAsync(std::vector<FileMoveItem> files);
    /// Until the user has acknowledged it.
    Task<> ShowErrorAsync();
    void ShowNetworkRequired() { Show(_networkRequiredCard); }

private:
    /// False when the user wants to skip the rest.
    bool OnFileDone(size_t done, size_t total, Duration elapsed);
    void OfferSkip(bool offered);

    Toolkit::Ref<> _skipNote;
    Toolkit::Ref<> _skipButton;
    Toolkit::Ref<> _errorCard;
    Toolkit::Ref<> _networkRequiredCard;
    TaskCompletionSource<> _errorAcknowledged;
    bool _isSkipRequested = false;
};

} // namespace ViviruZI::Application
