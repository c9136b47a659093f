#pragma once

#include "Core/Async/Task.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace ViviruZI::Application {

/// Decides the data root before anything touches data. Just after a device has started, its external storage may not be
/// mounted yet, and what was written to the internal fallback meanwhile would be cut off from the rest.
class StorageGate : public std::enable_shared_from_this<StorageGate> {
public:
    /// Waits, without a limit, for the external storage and sets `AppStorage::Root`.
    Task<> ResolveAsync(CancellationToken token = {});

    /// Whether the wait has become long enough to tell the user about.
    bool IsWaiting() const { return _isWaiting; }

private:
    std::optional<std::filesystem::path> TryGetExternalFilesDir();

    bool _isWaiting = false;
    bool _hasLoggedFailure = false;
};

} // namespace ViviruZI::Application
