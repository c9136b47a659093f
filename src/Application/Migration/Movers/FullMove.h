#pragma once

#include "Application/Migration/FileMove.h"
#include "Application/Migration/PreferenceFlag.h"

#include <memory>

namespace ViviruZI::Application {

class MigrationCards;

/// The move of every legacy entry at once, as far as headsets and phones do it alike: finding the files, making sure
/// of the space and asking for consent.
struct FullMove {
    using Path = std::filesystem::path;
    using Items = std::vector<FileMoveItem>;

    /// What its lines are logged under.
    Log::Category LogCategory;
    /// Set once the move is not to be offered again.
    PreferenceFlag Marker;
    /// Writes more about the files that were found to the log; optional.
    void (*Describe)(const Items& files, const Path& internalPath) = nullptr;

    bool IsApplicable() const;

    /// `moveFiles` runs after consent, and sets the marker. True when the application may go on.
    static Task<bool> RunAsync(FullMove move, std::shared_ptr<MigrationCards> overlay,
                               std::function<Task<>(Items)> moveFiles);

private:
    FileMoveList EnumerateLegacyFiles(const Path& internalPath) const;
    bool GiveUp(bool startFresh) const;
};

} // namespace ViviruZI::Application
