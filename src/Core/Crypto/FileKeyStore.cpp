#include "Core/Crypto/FileKeyStore.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"

namespace ViviruZI::inline Core {

FileKeyStore::FileKeyStore(std::filesystem::path file) : _file(std::move(file)) {}

std::string FileKeyStore::Key()
{
    if (_key.empty()) {
        // A file that cannot be read throws here: replacing it would lose all that was sealed with it.
        const std::optional<std::string> stored = Files::ReadIfExists(_file);
        if (stored && stored->size() != KeySize)
            Log::Warning("The sealing key in '{}' is damaged; a new one takes its place", _file.string());
        _key = stored && stored->size() == KeySize ? *stored : CreateKey();
    }
    return _key;
}

std::string FileKeyStore::CreateKey() const
{
    std::string key = SecureRandomBytes(KeySize);
    Files::Replace(_file, key, Files::Access::OwnerOnly);
    return key;
}

} // namespace ViviruZI::inline Core
