#pragma once

#include <stdexcept>

namespace ViviruZI::inline Core {

/// A cipher, a digest, the random source or the key store could not do its work.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ViviruZI::inline Core
