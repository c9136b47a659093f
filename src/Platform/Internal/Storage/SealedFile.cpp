/*
 * Keeps one file of credentials sealed on disk and hands back its plain text. Writes make the
 * parent folder, seal the content and pass it to the file system; reads fetch the stored text and
 * unseal it. Content that fails to unseal is moved aside under a fresh name, and the read then
 * gives nothing. The worker reads run on a copy of the object, so they do not depend on the
 * caller's one staying alive.
 */
#include "Platform/Internal/Storage/SealedFile.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

// `_path` is declared before `_asideFolder` and so is set first, which lets the default folder be
// taken from it; swapping the two members would break that.
SealedFile::SealedFile(std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<Sealer> sealer,
                       std::filesystem::path path, std::filesystem::path asideFolder)
    : _fileSystem(std::move(fileSystem)),
      _sealer(std::move(sealer)),
      _path(std::move(path)),
      _asideFolder(asideFolder.empty() ? _path.parent_path() : std::move(asideFolder))
{
}

std::optional<std::string> SealedFile::Read() const
{
    return Exists() ? Unseal(_fileSystem->ReadAllText(_path)) : std::nullopt;
}

Task<std::optional<std::string>> SealedFile::ReadAsync(CancellationToken ct) const
{
    // The coroutine takes its `SealedFile` by value, so the copy lives in its frame until the read
    // ends.
    return ReadOnWorker(*this, ct);
}

void SealedFile::Write(std::string_view content) const
{
    _fileSystem->CreateDirectory(_path.parent_path());
    _fileSystem->WriteAllText(_path, _sealer->Seal(content));
}

Task<void> SealedFile::WriteAsync(std::string_view content, CancellationToken ct) const
{
    _fileSystem->CreateDirectory(_path.parent_path());
    // Sealing happens before the call returns, so `content` is not looked at later. A failure to
    // make the folder or to seal is thrown from the call, not through the task.
    return _fileSystem->WriteTextAsync(_path, _sealer->Seal(content), ct);
}

void SealedFile::WritePieces(std::span<const std::string_view> pieces) const
{
    _fileSystem->CreateDirectory(_path.parent_path());
    _fileSystem->WriteAllText(_path, _sealer->SealPieces(pieces));
}

Task<void> SealedFile::WritePiecesAsync(std::span<const std::string_view> pieces, CancellationToken ct) const
{
    _fileSystem->CreateDirectory(_path.parent_path());
    return _fileSystem->WriteTextAsync(_path, _sealer->SealPieces(pieces), ct);
}

Task<void> SealedFile::DeleteAsync(CancellationToken ct) const
{
    // Cancellation counts up to this point; the queued deletion does not look at the token again.
    ct.ThrowIfCancellationRequested();
    return RunOnWorker([fileSystem = _fileSystem, path = _path] { fileSystem->DeleteFile(path); });
}

Task<std::optional<std::string>> SealedFile::ReadStoredAsync(CancellationToken ct) const
{
    return ReadStoredOnWorker(*this, ct);
}

void SealedFile::SetAside(const std::filesystem::path& folder) const
{
    // The copy comes first: if it throws, the original is still in its place.
    CopyAside(folder);
    Delete();
}

void SealedFile::CopyAside(const std::filesystem::path& folder) const
{
    Store(folder, _fileSystem->ReadAllText(_path));
}

void SealedFile::KeepAside(std::string_view content) const
{
    Store(_asideFolder, content);
}

void SealedFile::Store(const std::filesystem::path& folder, std::string_view stored) const
{
    // The fresh digits keep two unreadable copies of the same file from overwriting each other.
    const auto aside = folder / fmt::format("{}.{}.unreadable", _path.filename().string(), NewGuidDigits());
    _fileSystem->CreateDirectory(folder);
    // Sealed text is kept exactly as found, while plain text is sealed first, so that credentials
    // are not left readable in the copy.
    _fileSystem->WriteAllText(aside, Sealer::IsSealed(stored) ? std::string(stored) : _sealer->Seal(stored));
    Log::Warning(Logs::Plain, "Set the unreadable {} aside as {}", _path.filename().string(),
                 aside.filename().string());
}

Task<std::optional<std::string>> SealedFile::ReadOnWorker(SealedFile file, CancellationToken ct)
{
    const std::optional<std::string> stored = co_await ReadStoredOnWorker(file, ct);
    co_return stored ? file.Unseal(*stored) : std::nullopt;
}

Task<std::optional<std::string>> SealedFile::ReadStoredOnWorker(SealedFile file, CancellationToken ct)
{
    if (!file.Exists())
        co_return std::nullopt;
    co_return co_await file._fileSystem->ReadTextAsync(file._path, ct);
}

std::optional<std::string> SealedFile::Unseal(std::string_view stored) const
{
    std::optional<std::string> content = _sealer->Unseal(stored);
    if (!content) {
        Log::Warning(Logs::Plain, "{} cannot be unsealed and counts as missing", _path.filename().string());
        // This moves the file away, so a second read finds it missing and does not warn again. An
        // exception from the move leaves the read as well.
        SetAside();
    }
    return content;
}

} // namespace ViviruZI::Platform
