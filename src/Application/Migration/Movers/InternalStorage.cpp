/*
 * Finds the app's internal files folder on Android, looks for older data in it and empties it on
 * request. Lookup and wipe both go through `TryGetAndroidInternalDataPath`, which refuses a folder
 * that is or contains the current data root. Failed platform calls end as log lines and fallback
 * values, so callers get an answer and not an exception.
 */
#include "Application/Migration/Movers/InternalStorage.h"

#include "Application/LogCategories.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Engine/Device/Device.h"
#include "Utils/AppStorage.h"

#include <limits>

namespace ViviruZI::Application::InternalStorage {
namespace {

namespace fs = std::filesystem;

Engine::IAndroidStorage& Storage()
{
    return *Engine::Device::Current().Android().Storage;
}

bool IsOrHolds(const fs::path& folder, const fs::path& other)
{
    // Walks from `other` itself up to the filesystem root, so the same folder matches as well as a
    // parent. With `folder` /a/files and `other` /a/files/data, the second step matches. The error
    // code turns a path that does not exist yet into a mismatch instead of an exception.
    for (auto path = fs::weakly_canonical(fs::absolute(other));; path = path.parent_path()) {
        if (std::error_code missing; fs::equivalent(folder, path, missing))
            return true;
        if (!path.has_relative_path())
            return false;
    }
}

} // namespace

std::optional<fs::path> TryGetAndroidInternalDataPath(const Log::Category& category)
{
    try {
        const auto folder = Storage().FilesDir();
        if (folder.empty())
            return std::nullopt;
        if (!IsOrHolds(folder, Utils::AppStorage::Root()))
            return fs::weakly_canonical(folder);
        Log::Warning(category, "The internal folder '{}' holds the data root, so it is left alone.", folder.string());
    } catch (const std::exception& error) {
        Log::Warning(category, "getFilesDir failed: {}", error.what());
    }
    return std::nullopt;
}

std::optional<fs::path> FindLegacyEntry(const fs::path& internalPath)
{
    for (const auto name : LegacyTopLevelPaths) {
        if (const auto entry = internalPath / name; Files::DirectoryExists(entry) || Files::Exists(entry))
            return entry;
    }
    return std::nullopt;
}

int64_t GetExternalFreeBytes(const Log::Category& category)
{
    try {
        return Storage().AvailableBytes(Utils::AppStorage::Root());
    } catch (const std::exception& error) {
        Log::Warning(category, "StatFs query failed: {}", error.what());
        // The largest value makes a `free < required` test false, so a failed query lets a move go
        // ahead instead of blocking it.
        return std::numeric_limits<int64_t>::max();
    }
}

void DeleteAllInternalData(const Log::Category& category)
{
    const auto internalPath = TryGetAndroidInternalDataPath(category);
    if (!internalPath)
        return;

    try {
        for (const auto& entries : {Files::ListDirectories(*internalPath), Files::ListFiles(*internalPath)}) {
            for (const auto& entry : entries) {
                // Caught per entry, so that one stubborn entry does not keep the rest; the outer
                // handler is for a failed listing. The folder itself stays.
                try {
                    Files::RemoveAll(entry);
                } catch (const FileError& error) {
                    Log::Warning(category, "Failed to delete {}: {}", entry.string(), error.what());
                }
            }
        }
    } catch (const FileError& error) {
        Log::Warning(category, "DeleteAllInternalData failed: {}", error.what());
    }
}

} // namespace ViviruZI::Application::InternalStorage
