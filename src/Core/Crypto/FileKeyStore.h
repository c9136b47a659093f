#pragma once

#include "Core/Crypto/IKeyStore.h"

#include <filesystem>
#include <string>

namespace ViviruZI::inline Core {

/// Keeps the key in a file that only its owner can read. The file belongs outside the data root, so that a copy of
/// the data does not carry the means to unseal it.
class FileKeyStore final : public IKeyStore {
public:
    explicit FileKeyStore(std::filesystem::path file);

    std::string Key() override;

private:
    std::string CreateKey() const;

    std::filesystem::path _file;
    std::string _key;
};

} // namespace ViviruZI::inline Core
