#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::inline Core {

class IKeyStore;

/// Protects credentials at rest with authenticated encryption (AES-256-GCM).
///
/// Content sealed whole is a marker line, a fresh nonce, the cipher text and its tag. Content sealed in pieces is
/// another marker line, an id of its own and the number of pieces, then each piece with its length, nonce, cipher text
/// and tag; each piece is checked on its own, bound to its place and to the others, so that none can be changed, moved,
/// left out or taken from other content without failing its check.
class Sealer {
public:
    explicit Sealer(std::shared_ptr<IKeyStore> keyStore);

    std::string Seal(std::string_view plain) const;
    /// The pieces, joined, are the content; damage to one costs only that piece.
    std::string SealPieces(std::span<const std::string_view> pieces) const;

    /// The content of `stored`. Text without a marker was written by a version that did not seal, and is returned as
    /// it is. Nothing is returned for sealed content that was damaged in any part or sealed with another key.
    std::optional<std::string> Unseal(std::string_view stored) const;

    struct Opened {
        /// Each piece as it was sealed, or nothing for one that failed its check, which is never read. Pieces that are
        /// missing, after a cut, count as one that failed.
        std::vector<std::optional<std::string>> Pieces;
        /// Every piece passed its check, and nothing was added or left out.
        bool IsWhole = false;

        size_t FailedCount() const;
        /// The pieces that passed, joined.
        std::string Joined() const;
    };
    /// For a caller that can use the pieces that pass their check without the others. Content sealed whole, or not
    /// sealed, is one piece.
    Opened Open(std::string_view stored) const;

    static bool IsSealed(std::string_view stored);

    /// What the key store remembers of the kinds of content sealed with its key (`IKeyStore::HasSealed`).
    bool HasSealed(std::string_view kind) const;
    void NoteSealed(std::string_view kind) const;

private:
    std::optional<std::string> UnsealWhole(std::string_view sealed) const;
    Opened OpenPieces(std::string_view sealed) const;

    std::shared_ptr<IKeyStore> _keyStore;
};

} // namespace ViviruZI::inline Core
