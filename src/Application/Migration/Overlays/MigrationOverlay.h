#pragma once

#include "Application/Migration/FileMove.h"
#include "Application/Migration/Overlays/MigrationCards.h"

namespace ViviruZI::Application {

/// The headset's questions and progress while an older version's data is moved. Own it by `shared_ptr`.
class MigrationOverlay : public MigrationCards, public std::enable_shared_from_this<MigrationOverlay> {
public:
    enum class ErrorChoice { Retry, Skip };

    MigrationOverlay();

    /// Nothing holds the consent back yet, so the button stays enabled.
    void SetProceedEnabled(bool enabled) { _proceedButton->SetEnabled(enabled); }
    /// A file that an earlier run has moved counts as moved, so the same list can be run again.
    Task<MigrationResult> RunMigrationWithProgressAsync(std::vector<FileMoveItem> files);
    Task<ErrorChoice> ShowErrorAsync();

private:
    static void AddBulletPoints(const Toolkit::Ref<>& card);

    Toolkit::Ref<> _proceedButton;
    Toolkit::Ref<> _errorCard;
    TaskCompletionSource<ErrorChoice> _errorChoice;
};

} // namespace ViviruZI::Application
