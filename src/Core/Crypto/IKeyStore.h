#pragma once

#include <cstddef>
#include <string>

namespace ViviruZI::inline Core {

/// Holds the key that credentials are sealed with. A port puts the system's key store behind this.
class IKeyStore {
public:
    static constexpr std::size_t KeySize = 32;

    virtual ~IKeyStore() = default;

    /// The installation's key of `KeySize` bytes, created on first use. Throws when the store cannot be reached.
    virtual std::string Key() = 0;
};

} // namespace ViviruZI::inline Core
