#pragma once

#include "Core/Crypto/Sealer.h"
#include "Data/Services/IFileSystem.h"
#include "Data/Services/ITokenStorage.h"

#include <filesystem>
#include <memory>

namespace ViviruZI::Platform {

/// Keeps the token pair, sealed, in `Cache/tokens.json`. A plain document of an earlier version is read as well.
class FileTokenStorageAdapter final : public ITokenStorage {
public:
    FileTokenStorageAdapter(std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<Sealer> sealer);

    void SaveTokens(const std::string& accessToken, const std::string& refreshToken) override;
    TokenData LoadTokens() override;
    void ClearTokens() override;
    bool HasTokens() const override { return _fileSystem->FileExists(_tokensPath); }

private:
    void SetAside(const std::string& stored);

    std::shared_ptr<IFileSystem> _fileSystem;
    std::shared_ptr<Sealer> _sealer;
    std::filesystem::path _tokensPath;
};

} // namespace ViviruZI::Platform
