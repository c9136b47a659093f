/*
 * Finds files left in Android's internal storage and takes the user through moving them to the
 * external data root. IsApplicable only looks, while RunAsync lists the files, checks the free
 * space, asks for consent and hands the list to the given callback. The marker in the preferences
 * ends the matter for later runs, so it is left unset where the user closes the app or declines.
 * RunAsync answers false in those two cases and true otherwise.
 */
#include "Application/Migration/Movers/FullMove.h"

#include "Application/LogCategories.h"
#include "Application/Migration/Movers/InternalStorage.h"
#include "Application/Migration/Overlays/MigrationCards.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Engine/Runtime/Runtime.h"
#include "Utils/AppStorage.h"

#include <fmt/ranges.h>

namespace ViviruZI::Application {

using namespace InternalStorage;

bool FullMove::IsApplicable() const
{
    // Tested first, so that a finished device needs neither the JNI call nor a scan.
    if (Marker.IsSet()) {
        Log::Info(LogCategory, "IsApplicable=false (marker already set, migration done on a previous run).");
        return false;
    }
    const auto internalPath = TryGetAndroidInternalDataPath(LogCategory);
    if (!internalPath) {
        Log::Warning(LogCategory,
                     "IsApplicable=false (JNI getFilesDir returned null — cannot inspect internal storage).");
        // The marker is not set here, so the next run looks again.
        return false;
    }

    Log::Info(LogCategory, "IsApplicable: scanning internal='{}' for legacy paths {}", internalPath->string(),
              fmt::join(LegacyTopLevelPaths, ","));
    const auto entry = FindLegacyEntry(*internalPath);
    if (entry)
        Log::Info(LogCategory, "IsApplicable=true (found legacy entry: {}).", entry->string());
    else
        Log::Info(LogCategory, "IsApplicable=false (no legacy paths present in internal storage).");
    return entry.has_value();
}

Task<bool> FullMove::RunAsync(FullMove move, std::shared_ptr<MigrationCards> overlay,
                              std::function<Task<>(Items)> moveFiles)
{
    // The coroutine is static and takes the move by value, so its own copy lives as long as it
    // does, even if the caller's object is gone while a card waits for the user.
    Required(overlay, "overlay");
    const Log::Category tag = move.LogCategory;
    const auto internalPath = TryGetAndroidInternalDataPath(tag);
    Log::Info(tag, "RunAsync: internal='{}', external='{}'", internalPath.value_or("").string(),
              Utils::AppStorage::Root().string());
    if (!internalPath) {
        Log::Warning(tag, "Internal path not available, skipping.");
        move.Marker.Set();
        co_return true;
    }

    const auto files = move.EnumerateLegacyFiles(*internalPath);
    if (files.Items.empty()) {
        Log::Info(tag, "No legacy files to move.");
        move.Marker.Set();
        co_return true;
    }
    // An optional hook, called before any question is shown and only when there are files to
    // describe.
    if (move.Describe)
        move.Describe(files.Items, *internalPath);
    Log::Info(tag, "Found {} legacy files, total={} bytes, max={} bytes.", files.Items.size(), files.TotalBytes,
              files.LargestBytes);

    const int64_t free = GetExternalFreeBytes(tag);
    Log::Info(tag, "EXTERNAL free={} bytes, required={} bytes (max file + 1 GB buffer).", free, files.RequiredBytes());
    // The largest file counts, not the total, as each source is deleted before the next file is
    // copied. Files of 3, 2 and 2 GiB need 4 GiB free: 3 for the largest and 1 as buffer.
    if (free < files.RequiredBytes()) {
        constexpr int64_t Mebibyte = 1 << 20;
        // Rounded up, so that the user is not told too little. With a largest file of 1 byte,
        // 1073741825 bytes are required, which gives 1025 MB where plain division would give 1024.
        const auto neededMB = static_cast<int>((files.RequiredBytes() + Mebibyte - 1) / Mebibyte);
        co_return move.GiveUp(co_await overlay->ShowNoSpaceAsync(neededMB) == NoSpaceChoice::StartFresh);
    }

    // Declining leaves files and marker untouched, so the question can come up again.
    if (!co_await overlay->ShowConsentAsync())
        co_return false;
    co_await moveFiles(files.Items);
    co_return true;
}

FileMoveList FullMove::EnumerateLegacyFiles(const Path& internalPath) const
{
    FileMoveList files;
    for (const auto entry : LegacyTopLevelPaths) {
        const Path source = internalPath / entry;
        try {
            // Each entry keeps its relative path under the new root. A missing entry adds nothing,
            // and an empty folder is logged with 0 files.
            const size_t count = files.Append(source, Utils::AppStorage::Root() / entry);
            if (Files::DirectoryExists(source))
                Log::Info(LogCategory, "Enumerated '{}/' (dir): {} files.", entry, count);
            else if (count > 0)
                Log::Info(LogCategory, "Enumerated '{}' (file): 1 file.", entry);
            else
                Log::Info(LogCategory, "Skipped '{}': not present on internal.", entry);
        } catch (const FileError& error) {
            // One entry that cannot be listed does not keep the others from being moved.
            Log::Warning(LogCategory, "Failed to enumerate {}: {}", source.string(), error.what());
        }
    }
    return files;
}

bool FullMove::GiveUp(bool startFresh) const
{
    if (startFresh) {
        Log::Info(LogCategory, "User chose Start Fresh — wiping internal data.");
        // The wipe comes before the marker. If the app dies in between, the next run still checks
        // for what is left, whereas a marker set first would hide it for good.
        DeleteAllInternalData(LogCategory);
        Marker.Set();
    } else {
        Log::Info(LogCategory, "User chose Close — quitting app, no marker saved.");
        Engine::Runtime::Current().Quit();
    }
    // RunAsync passes this on as its own result: true after a wipe, false when the app is
    // quitting.
    return startFresh;
}

} // namespace ViviruZI::Application
