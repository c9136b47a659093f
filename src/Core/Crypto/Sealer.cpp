/*
 * Seals content with AES-256-GCM under the key store's key and opens it again. A 16-byte marker at
 * the start tells the two sealed layouts apart, and opening chooses its path by it; content with
 * neither marker passes through unchanged. The writing and reading functions must agree on the
 * order and size of the fields, and on the extra data that each piece's tag covers. Failed checks
 * come back as empty optionals, while a cipher that cannot run throws CryptoError.
 */
#include "Core/Crypto/Sealer.h"

#include "Core/Crypto/CryptoError.h"
#include "Core/Crypto/IKeyStore.h"
#include "Core/Crypto/SecureRandom.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>

namespace ViviruZI::inline Core {
namespace {

constexpr std::string_view WholeMarker = "NUVARO-SEALED-1\n";
constexpr std::string_view PiecesMarker = "NUVARO-SEALED-2\n";
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;
constexpr std::size_t IdSize = 16;
constexpr std::size_t NumberSize = 4;
// Marker, id and count take 16 + 16 + 4 = 36 bytes. A piece of empty text still takes 4 + 12 + 16
// = 32, which is the least that the reading loop accepts.
constexpr std::size_t HeaderSize = PiecesMarker.size() + IdSize + NumberSize;
constexpr std::size_t SmallestPiece = NumberSize + NonceSize + TagSize;

const unsigned char* Unsigned(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Writes the most significant byte first whatever the machine's own order, so 300 becomes 00 00 01
// 2C. ReadNumber relies on this order.
void AppendNumber(std::string& bytes, std::uint32_t number)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((number >> shift) & 0xff));
}

// The caller makes sure that at least four bytes are there; what follows them is ignored.
std::uint32_t ReadNumber(std::string_view bytes)
{
    std::uint32_t number = 0;
    for (std::size_t at = 0; at < NumberSize; ++at)
        number = (number << 8) | static_cast<unsigned char>(bytes[at]);
    return number;
}

/// What each piece's check covers besides the piece itself: the header, so that the id and the count cannot change,
/// and the piece's place and length.
std::string PieceContext(std::string_view header, std::uint32_t index, std::uint32_t length)
{
    std::string context(header);
    AppendNumber(context, index);
    AppendNumber(context, length);
    return context;
}

// One object handles one message, in a fixed order: construct it with a nonce, call Cover if there
// is extra data, then Transform, then FinishWithTag when encrypting or MatchesTag when decrypting.
class GcmCipher {
public:
    enum class Direction { Decrypt, Encrypt };

    GcmCipher(Direction direction, std::string_view key, std::string_view nonce)
    {
        // OpenSSL takes only the key's address and reads 32 bytes from it, so a shorter key has to
        // be refused here. The nonce has GCM's default length of 12 bytes, so no length is set.
        Require(_context && key.size() == IKeyStore::KeySize);
        Require(EVP_CipherInit_ex(_context.get(), EVP_aes_256_gcm(), nullptr, Unsigned(key), Unsigned(nonce),
                                  direction == Direction::Encrypt) == 1);
    }

    /// Data that the tag covers without being sealed; given before the content.
    void Cover(std::string_view data)
    {
        int written = 0;
        // With no output buffer, OpenSSL takes the input as additional authenticated data instead
        // of content.
        Require(EVP_CipherUpdate(_context.get(), nullptr, &written, Unsigned(data), static_cast<int>(data.size())) ==
                1);
    }

    std::string Transform(std::string_view input)
    {
        // GCM works as a stream without padding, so the output is exactly as long as the input.
        std::string output(input.size(), '\0');
        int written = 0;
        Require(input.empty() || EVP_CipherUpdate(_context.get(), reinterpret_cast<unsigned char*>(output.data()),
                                                  &written, Unsigned(input), static_cast<int>(input.size())) == 1);
        return output;
    }

    std::string FinishWithTag()
    {
        std::string tag(TagSize, '\0');
        Require(Finish() && EVP_CIPHER_CTX_ctrl(_context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1);
        return tag;
    }

    bool MatchesTag(std::string tag)
    {
        // The expected tag must be set before the final step, since that step does the comparison.
        // A false result therefore means that the content, the covered data, the nonce or the key
        // differs from what was sealed.
        Require(EVP_CIPHER_CTX_ctrl(_context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1);
        return Finish();
    }

private:
    static void Require(bool succeeded)
    {
        if (!succeeded) {
            throw CryptoError("AES-256-GCM is not available");
        }
    }

    bool Finish()
    {
        // GCM has nothing left to write at the end, but the call wants a buffer all the same.
        unsigned char unused[EVP_MAX_BLOCK_LENGTH];
        int written = 0;
        return EVP_CipherFinal_ex(_context.get(), unused, &written) == 1;
    }

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> _context{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

/// The plain text of `nonce, cipher text, tag`, or nothing when it fails its check.
std::optional<std::string> Decrypt(std::string_view key, std::string_view sealed, std::string_view covered = {})
{
    // Anything under 28 bytes would make the length computed below wrap around. Exactly 28 is
    // valid and stands for empty text.
    if (sealed.size() < NonceSize + TagSize)
        return std::nullopt;
    GcmCipher cipher(GcmCipher::Direction::Decrypt, key, sealed.substr(0, NonceSize));
    if (!covered.empty())
        cipher.Cover(covered);
    std::string plain = cipher.Transform(sealed.substr(NonceSize, sealed.size() - NonceSize - TagSize));
    // Transform has already produced text at this point, but it is unproven until the tag matches,
    // so it must not leave this function earlier.
    if (!cipher.MatchesTag(std::string(sealed.substr(sealed.size() - TagSize))))
        return std::nullopt;
    return plain;
}

} // namespace

Sealer::Sealer(std::shared_ptr<IKeyStore> keyStore) : _keyStore(std::move(keyStore)) {}

std::string Sealer::Seal(std::string_view plain) const
{
    const std::string nonce = SecureRandomBytes(NonceSize);
    GcmCipher cipher(GcmCipher::Direction::Encrypt, _keyStore->Key(), nonce);
    std::string sealed = std::string(WholeMarker) + nonce + cipher.Transform(plain);
    // The tag is known only after all the content has gone through Transform, which is why it is
    // added in a statement of its own.
    return sealed + cipher.FinishWithTag();
}

std::string Sealer::SealPieces(std::span<const std::string_view> pieces) const
{
    const std::string key = _keyStore->Key();
    std::string sealed = std::string(PiecesMarker) + SecureRandomBytes(IdSize);
    AppendNumber(sealed, static_cast<std::uint32_t>(pieces.size()));
    // This copy is taken before any piece is appended, so that each tag covers the same 36 bytes.
    // OpenPieces cuts the same bytes from the front to repeat the check.
    const std::string header = sealed;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const auto length = static_cast<std::uint32_t>(pieces[index].size());
        const std::string nonce = SecureRandomBytes(NonceSize);
        GcmCipher cipher(GcmCipher::Direction::Encrypt, key, nonce);
        // The length is covered as well as stored. A changed length or a piece moved to another
        // index gives a different context, and the tag no longer matches.
        cipher.Cover(PieceContext(header, static_cast<std::uint32_t>(index), length));
        AppendNumber(sealed, length);
        sealed += nonce;
        sealed += cipher.Transform(pieces[index]);
        sealed += cipher.FinishWithTag();
    }
    return sealed;
}

std::optional<std::string> Sealer::Unseal(std::string_view stored) const
{
    if (stored.starts_with(WholeMarker))
        return UnsealWhole(stored);
    if (!stored.starts_with(PiecesMarker))
        return std::string(stored);
    Opened opened = OpenPieces(stored);
    // One failed piece is enough to return nothing here; Open is the way to keep the rest.
    return opened.IsWhole ? std::optional(opened.Joined()) : std::nullopt;
}

Sealer::Opened Sealer::Open(std::string_view stored) const
{
    if (stored.starts_with(PiecesMarker))
        return OpenPieces(stored);
    Opened opened;
    opened.Pieces.push_back(Unseal(stored));
    opened.IsWhole = opened.Pieces.back().has_value();
    return opened;
}

std::optional<std::string> Sealer::UnsealWhole(std::string_view sealed) const
{
    return Decrypt(_keyStore->Key(), sealed.substr(WholeMarker.size()));
}

Sealer::Opened Sealer::OpenPieces(std::string_view sealed) const
{
    Opened opened;
    // The count cannot be read from a header cut short, so the result is a single failed piece,
    // with IsWhole left false.
    if (sealed.size() < HeaderSize) {
        opened.Pieces.emplace_back();
        return opened;
    }
    const std::string_view header = sealed.substr(0, HeaderSize);
    const std::uint32_t count = ReadNumber(header.substr(HeaderSize - NumberSize));
    std::string_view rest = sealed.substr(HeaderSize);
    const std::string key = _keyStore->Key();
    // The count is not yet proven when it is read, so the loop is bounded by the bytes that remain
    // too, and no memory is set aside by the count.
    while (opened.Pieces.size() < count && rest.size() >= SmallestPiece) {
        const std::uint32_t length = ReadNumber(rest);
        // The loop condition keeps this subtraction from wrapping. With 40 bytes left, a piece may
        // hold at most 40 - 32 = 8 bytes of text.
        if (rest.size() - SmallestPiece < length)
            break;
        const auto index = static_cast<std::uint32_t>(opened.Pieces.size());
        // A piece that fails keeps its place as an empty entry, and reading goes on after it,
        // because its length still tells where the next one starts.
        opened.Pieces.push_back(
            Decrypt(key, rest.substr(NumberSize, NonceSize + length + TagSize), PieceContext(header, index, length)));
        rest.remove_prefix(SmallestPiece + length);
    }
    // What is missing, after a cut or a changed length, counts as one piece that fails.
    const bool isComplete = opened.Pieces.size() == count;
    if (!isComplete)
        opened.Pieces.emplace_back();
    // Bytes left over after the last counted piece make the content not whole, even when all the
    // pieces passed.
    opened.IsWhole = isComplete && rest.empty() && opened.FailedCount() == 0;
    return opened;
}

bool Sealer::IsSealed(std::string_view stored)
{
    return stored.starts_with(WholeMarker) || stored.starts_with(PiecesMarker);
}

bool Sealer::HasSealed(std::string_view kind) const
{
    return _keyStore->HasSealed(kind);
}

void Sealer::NoteSealed(std::string_view kind) const
{
    _keyStore->NoteSealed(kind);
}

size_t Sealer::Opened::FailedCount() const
{
    return static_cast<size_t>(std::ranges::count_if(Pieces, [](const auto& piece) { return !piece; }));
}

std::string Sealer::Opened::Joined() const
{
    // Failed pieces leave no trace in the result, so a caller that needs to know about gaps has to
    // look at IsWhole or FailedCount.
    std::string joined;
    for (const auto& piece : Pieces)
        joined += piece.value_or("");
    return joined;
}

} // namespace ViviruZI::inline Core
