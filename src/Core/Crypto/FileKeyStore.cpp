#include "Core/Crypto/FileKeyStore.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/LogCategories.h"

namespace ViviruZI::inline Core {

FileKeyStore::FileKeyStore(std::filesystem::path file) : _file(std::move(file)) {}

std::string FileKeyStore::Key()
{
    if (!_key.empty())
        return _key;

    // A file that cannot be read throws here: replacing it would lose all that was sealed with it.
    const std::optional<std::string> stored = Files::ReadIfExists(_file);
    if (!stored) {
        _key = CreateKey();
    } else if (stored->size() == KeySize) {
        _key = *stored;
    } else {
        // No key is ever overwritten: the one that sealed the data may be in what is left of it.
        const Files::Path aside = fmt::format("{}.{}.damaged", _file.string(), NewGuidDigits());
        Files::Replace(aside, *stored);
        if (stored->size() > KeySize) {
            _key = stored->substr(0, KeySize);
            Files::Replace(_file, _key);
            Log::Warning(Logs::Plain,
                         "The sealing key in '{}' has {} bytes too many; its first {} are the key, and the file as it "
                         "was is kept as '{}'",
                         _file.string(), stored->size() - KeySize, KeySize, aside.filename().string());
        } else {
            _key = CreateKey();
            Log::Error(Logs::Plain,
                       "The sealing key in '{}' is damaged beyond repair and a new one takes its place; the damaged "
                       "file is kept as '{}', and what was sealed with the old key is set aside unread",
                       _file.string(), aside.filename().string());
        }
    }
    return _key;
}

std::string FileKeyStore::CreateKey() const
{
    std::string key = SecureRandomBytes(KeySize);
    Files::Replace(_file, key);
    return key;
}

} // namespace ViviruZI::inline Core
