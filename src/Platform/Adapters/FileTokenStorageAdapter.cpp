/*
 * Writes the token pair as sealed JSON and reads it back. Loading never passes a standard
 * exception on: whatever goes wrong, the caller gets empty tokens, and the kind of failure decides
 * what becomes of the file. Saving does report failure.
 */
#include "Platform/Adapters/FileTokenStorageAdapter.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

// `_tokensPath` asks the file system for its folder, so `_fileSystem` must stay declared before it
// in the class.
FileTokenStorageAdapter::FileTokenStorageAdapter(std::shared_ptr<IFileSystem> fileSystem,
                                                 std::shared_ptr<Sealer> sealer)
    : _fileSystem(Required(std::move(fileSystem), "fileSystem")),
      _sealer(Required(std::move(sealer), "sealer")),
      _tokensPath(_fileSystem->GetPersistentDataPath() / "Cache" / "tokens.json")
{
}

void FileTokenStorageAdapter::SaveTokens(const std::string& accessToken, const std::string& refreshToken)
{
    try {
        _fileSystem->CreateDirectory(_tokensPath.parent_path());
        const std::string document = Json::Write(TokenData{accessToken, refreshToken}, JsonFormat::Indented);
        _fileSystem->WriteAllText(_tokensPath, _sealer->Seal(document));
    } catch (const std::exception& error) {
        Log::Error(Logs::FileTokenStorage, "Failed to save tokens: {}", error.what());
        // The caller has to learn that the tokens will not be there next time.
        throw;
    }
}

TokenData FileTokenStorageAdapter::LoadTokens()
{
    const auto clearCorrupted = [this](std::string_view reason) {
        Log::Warning(Logs::FileTokenStorage, "Corrupted tokens file, clearing: {}", reason);
        ClearTokens();
    };

    try {
        // No file is treated like an empty document, and an empty document means no tokens.
        const std::string stored = HasTokens() ? _fileSystem->ReadAllText(_tokensPath) : "";
        const auto document = _sealer->Unseal(stored);
        if (!document)
            SetAside(stored);
        else if (!document->empty())
            return Json::Read<std::optional<TokenData>>(*document).value_or(TokenData());
    } catch (const JsonError& error) {
        // Unsealed but not valid JSON, so the file is deleted. A failure to read, below, leaves it
        // in place for another try.
        clearCorrupted(error.what());
    } catch (const std::exception& error) {
        Log::Error(Logs::FileTokenStorage, "Failed to load tokens: {}", error.what());
    }
    return {};
}

void FileTokenStorageAdapter::SetAside(const std::string& stored)
{
    // It may have been sealed with a key that comes back. Out of `Cache/`, which is emptied at times.
    const auto aside = _fileSystem->GetPersistentDataPath() / fmt::format("tokens.json.{}.unreadable", NewGuidDigits());
    // The copy is written before the original is deleted. If writing fails, the exception skips
    // `ClearTokens` and `LoadTokens` logs it.
    _fileSystem->WriteAllText(aside, stored);
    ClearTokens();
    Log::Warning(Logs::FileTokenStorage, "The tokens file cannot be unsealed; it is kept as {}",
                 aside.filename().string());
}

void FileTokenStorageAdapter::ClearTokens()
{
    try {
        _fileSystem->DeleteFile(_tokensPath);
    } catch (const std::exception& error) {
        // Only logged, so that clearing never stops the caller, `LoadTokens` among them.
        Log::Warning(Logs::FileTokenStorage, "Failed to clear tokens: {}", error.what());
    }
}

} // namespace ViviruZI::Platform
