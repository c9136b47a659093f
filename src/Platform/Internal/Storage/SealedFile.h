#pragma once

#include "Core/Async/Task.h"
#include "Core/Crypto/Sealer.h"
#include "Data/Services/IFileSystem.h"
#include "Data/Services/ILogger.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// A file that holds credentials: always written sealed, and read whether it is sealed or plain.
/// The reads give nothing for a file that is missing or, with a warning, for one that cannot be unsealed.
class SealedFile {
public:
    SealedFile(std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<Sealer> sealer, std::shared_ptr<ILogger> logger,
               std::filesystem::path path);

    const std::filesystem::path& Path() const { return _path; }
    bool Exists() const { return _fileSystem->FileExists(_path); }

    std::optional<std::string> Read() const;
    Task<std::optional<std::string>> ReadAsync(CancellationToken ct) const;
    void Write(std::string_view content) const;
    Task<void> WriteAsync(std::string_view content, CancellationToken ct) const;
    void Delete() const { _fileSystem->DeleteFile(_path); }
    Task<void> DeleteAsync(CancellationToken ct) const;

    /// Moves the file, sealed, to a name of its own in `folder`.
    void SetAside(const std::filesystem::path& folder) const;

private:
    static Task<std::optional<std::string>> ReadOnWorker(SealedFile file, CancellationToken ct);
    std::optional<std::string> Unseal(std::string_view stored) const;

    std::shared_ptr<IFileSystem> _fileSystem;
    std::shared_ptr<Sealer> _sealer;
    std::shared_ptr<ILogger> _logger;
    std::filesystem::path _path;
};

} // namespace ViviruZI::Platform
