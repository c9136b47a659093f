#include "Core/Crypto/FileKeyStore.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/LogCategories.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::inline Core {

FileKeyStore::FileKeyStore(std::filesystem::path file) : _file(std::move(file)), _sealedList(_file.string() + ".sealed")
{
}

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

bool FileKeyStore::HasSealed(std::string_view kind)
{
    return SealedKinds().contains(kind);
}

void FileKeyStore::NoteSealed(std::string_view kind)
{
    if (kind.empty() || kind.find('\n') != kind.npos)
        throw std::invalid_argument("A kind of sealed content is one line of text");
    if (HasSealed(kind))
        return;
    // A line cut short is ended first, so that it cannot run into the kind that follows it.
    Files::Append(_sealedList, fmt::format("{}{}\n", _listCutShort ? "\n" : "", kind));
    _listCutShort = false;
    _sealedKinds->emplace(kind);
}

// Read once: only this store adds to the list, and nothing takes from it.
const std::set<std::string, std::less<>>& FileKeyStore::SealedKinds()
{
    if (!_sealedKinds) {
        std::set<std::string, std::less<>> kinds;
        const std::string list = Files::ReadIfExists(_sealedList).value_or("");
        _listCutShort = !list.empty() && !list.ends_with('\n');
        for (const auto& line : Split(list, '\n')) {
            if (const auto kind = Trim(line); !kind.empty())
                kinds.emplace(kind);
        }
        _sealedKinds = std::move(kinds);
    }
    return *_sealedKinds;
}

} // namespace ViviruZI::inline Core
