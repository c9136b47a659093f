#include "Application/Migration/Movers/FullMove.h"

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
    if (Marker.IsSet()) {
        Log::Info("[{}] IsApplicable=false (marker already set, migration done on a previous run).", LogTag);
        return false;
    }
    const auto internalPath = TryGetAndroidInternalDataPath(LogTag);
    if (!internalPath) {
        Log::Warning("[{}] IsApplicable=false (JNI getFilesDir returned null — cannot inspect internal storage).",
                     LogTag);
        return false;
    }

    Log::Info("[{}] IsApplicable: scanning internal='{}' for legacy paths {}", LogTag, internalPath->string(),
              fmt::join(LegacyTopLevelPaths, ","));
    const auto entry = FindLegacyEntry(*internalPath);
    if (entry)
        Log::Info("[{}] IsApplicable=true (found legacy entry: {}).", LogTag, entry->string());
    else
        Log::Info("[{}] IsApplicable=false (no legacy paths present in internal storage).", LogTag);
    return entry.has_value();
}

Task<bool> FullMove::RunAsync(FullMove move, std::shared_ptr<MigrationCards> overlay,
                              std::function<Task<>(Items)> moveFiles)
{
    Required(overlay, "overlay");
    const char* tag = move.LogTag;
    const auto internalPath = TryGetAndroidInternalDataPath(tag);
    Log::Info("[{}] RunAsync: internal='{}', external='{}'", tag, internalPath.value_or("").string(),
              Utils::AppStorage::Root().string());
    if (!internalPath) {
        Log::Warning("[{}] Internal path not available, skipping.", tag);
        move.Marker.Set();
        co_return true;
    }

    const auto files = move.EnumerateLegacyFiles(*internalPath);
    if (files.Items.empty()) {
        Log::Info("[{}] No legacy files to move.", tag);
        move.Marker.Set();
        co_return true;
    }
    if (move.Describe)
        move.Describe(files.Items, *internalPath);
    Log::Info("[{}] Found {} legacy files, total={} bytes, max={} bytes.", tag, files.Items.size(), files.TotalBytes,
              files.LargestBytes);

    const int64_t free = GetExternalFreeBytes(tag);
    Log::Info("[{}] EXTERNAL free={} bytes, required={} bytes (max file + 1 GB buffer).", tag, free,
              files.RequiredBytes());
    if (free < files.RequiredBytes()) {
        constexpr int64_t Mebibyte = 1 << 20;
        const auto neededMB = static_cast<int>((files.RequiredBytes() + Mebibyte - 1) / Mebibyte);
        co_return move.GiveUp(co_await overlay->ShowNoSpaceAsync(neededMB) == NoSpaceChoice::StartFresh);
    }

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
            const size_t count = files.Append(source, Utils::AppStorage::Root() / entry);
            if (Files::DirectoryExists(source))
                Log::Info("[{}] Enumerated '{}/' (dir): {} files.", LogTag, entry, count);
            else if (count > 0)
                Log::Info("[{}] Enumerated '{}' (file): 1 file.", LogTag, entry);
            else
                Log::Info("[{}] Skipped '{}': not present on internal.", LogTag, entry);
        } catch (const FileError& error) {
            Log::Warning("[{}] Failed to enumerate {}: {}", LogTag, source.string(), error.what());
        }
    }
    return files;
}

bool FullMove::GiveUp(bool startFresh) const
{
    if (startFresh) {
        Log::Info("[{}] User chose Start Fresh — wiping internal data.", LogTag);
        DeleteAllInternalData(LogTag);
        Marker.Set();
    } else {
        Log::Info("[{}] User chose Close — quitting app, no marker saved.", LogTag);
        Engine::Runtime::Current().Quit();
    }
    return startFresh;
}

} // namespace ViviruZI::Application
