#pragma once

#include "Core/Crypto/IKeyStore.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace ViviruZI::inline Core {

/// Keeps the key in a file that only its owner can read. The file belongs outside the data root, so that a copy of
/// the data does not carry the means to unseal it. What has been sealed is listed beside it, in `<file>.sealed`, one
/// kind a line.
class FileKeyStore final : public IKeyStore {
public:
    explicit FileKeyStore(std::filesystem::path file);

    std::string Key() override;
    bool HasSealed(std::string_view kind) override;
    void NoteSealed(std::string_view kind) override;

private:
    std::string CreateKey() const;
    const std::set<std::string, std::less<>>& SealedKinds();

    std::filesystem::path _file;
    std::filesystem::path _sealedList;
    std::string _key;
    std::optional<std::set<std::string, std::less<>>> _sealedKinds;
    /// The list's last line has no end, as a write cut short leaves it.
    bool _listCutShort = false;
};

} // namespace ViviruZI::inline Core
