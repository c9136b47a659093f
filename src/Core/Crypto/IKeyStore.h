#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

/// Holds the key that credentials are sealed with. A port puts the system's key store behind this.
class IKeyStore {
public:
    static constexpr std::size_t KeySize = 32;

    virtual ~IKeyStore() = default;

    /// The installation's key of `KeySize` bytes, created on first use. Throws when the store cannot be reached.
    virtual std::string Key() = 0;

    /// Whether content of `kind` has been sealed here. The store keeps this with the key, out of reach of whoever can
    /// change the sealed files, so that a plain file in place of a sealed one is known for what it is. Throws when the
    /// store cannot be read.
    virtual bool HasSealed(std::string_view kind) = 0;
    /// Remembers for good that content of `kind` has been sealed. Throws when the store cannot be written.
    virtual void NoteSealed(std::string_view kind) = 0;
};

} // namespace ViviruZI::inline Core
