#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

class IKeyStore;

/// Protects credentials at rest with authenticated encryption (AES-256-GCM).
/// Sealed content is a marker line, a fresh nonce, the cipher text and its tag.
class Sealer {
public:
    explicit Sealer(std::shared_ptr<IKeyStore> keyStore);

    std::string Seal(std::string_view plain) const;

    /// The content of `stored`. Text without the marker was written by a version that did not seal, and is returned
    /// as it is. Nothing is returned for sealed content that was damaged or sealed with another key.
    std::optional<std::string> Unseal(std::string_view stored) const;

    /// What can still be read of sealed content that `Unseal` refused, for a caller that checks every part of it
    /// itself: the plain text of all that is there, unauthenticated, with the tag and whatever followed it turned
    /// into noise at its end. A cut leaves a true beginning; another key gives noise throughout.
    std::optional<std::string> Recover(std::string_view stored) const;

    static bool IsSealed(std::string_view stored);

private:
    std::shared_ptr<IKeyStore> _keyStore;
};

} // namespace ViviruZI::inline Core
