#pragma once

#include "Core/Async/Task.h"
#include "Core/Crypto/Sealer.h"
#include "Data/Services/IFileSystem.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// A file that holds credentials: always written sealed, and read whether it is sealed or plain.
/// The reads give nothing for a file that is missing or, with a warning, for one that cannot be unsealed. Such a file
/// is set aside as it is, since the key that it needs may come back, and no later save may overwrite it.
class SealedFile {
public:
    /// What cannot be unsealed goes to `asideFolder`, by default the file's own.
    SealedFile(std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<Sealer> sealer, std::filesystem::path path,
               std::filesystem::path asideFolder = {});

    const std::filesystem::path& Path() const { return _path; }
    bool Exists() const { return _fileSystem->FileExists(_path); }

    std::optional<std::string> Read() const;
    Task<std::optional<std::string>> ReadAsync(CancellationToken ct) const;
    void Write(std::string_view content) const;
    Task<void> WriteAsync(std::string_view content, CancellationToken ct) const;
    /// Sealed piece by piece, so that damage to one piece costs only that piece (`Sealer::Open`).
    void WritePieces(std::span<const std::string_view> pieces) const;
    Task<void> WritePiecesAsync(std::span<const std::string_view> pieces, CancellationToken ct) const;
    void Delete() const { _fileSystem->DeleteFile(_path); }
    Task<void> DeleteAsync(CancellationToken ct) const;

    /// The file's bytes as they are stored, sealed or not.
    std::string ReadStored() const { return _fileSystem->ReadAllText(_path); }
    Task<std::optional<std::string>> ReadStoredAsync(CancellationToken ct) const;
    const Sealer& Seals() const { return *_sealer; }

    /// Moves the file, sealed, to a name of its own in `folder`, by default the one for what cannot be unsealed.
    void SetAside(const std::filesystem::path& folder) const;
    void SetAside() const { SetAside(_asideFolder); }
    /// As `SetAside`, but leaves the file where it is.
    void CopyAside(const std::filesystem::path& folder) const;
    /// Keeps a part of the file's content that cannot be understood as if it were the file set aside.
    void KeepAside(std::string_view content) const;

private:
    static Task<std::optional<std::string>> ReadOnWorker(SealedFile file, CancellationToken ct);
    static Task<std::optional<std::string>> ReadStoredOnWorker(SealedFile file, CancellationToken ct);
    std::optional<std::string> Unseal(std::string_view stored) const;
    /// Writes what is set aside, sealed, under a name of its own in `folder`.
    void Store(const std::filesystem::path& folder, std::string_view stored) const;

    std::shared_ptr<IFileSystem> _fileSystem;
    std::shared_ptr<Sealer> _sealer;
    std::filesystem::path _path;
    std::filesystem::path _asideFolder;
};

} // namespace ViviruZI::Platform
