#include "Core/Crypto/Sealer.h"

#include "Core/Crypto/CryptoError.h"
#include "Core/Crypto/IKeyStore.h"
#include "Core/Crypto/SecureRandom.h"

#include <openssl/evp.h>

namespace ViviruZI::inline Core {
namespace {

constexpr std::string_view Marker = "NUVARO-SEALED-1\n";
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

const unsigned char* Unsigned(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

class GcmCipher {
public:
    enum class Direction { Decrypt, Encrypt };

    GcmCipher(Direction direction, std::string_view key, std::string_view nonce)
    {
        Require(_context && key.size() == IKeyStore::KeySize);
        Require(EVP_CipherInit_ex(_context.get(), EVP_aes_256_gcm(), nullptr, Unsigned(key), Unsigned(nonce),
                                  direction == Direction::Encrypt) == 1);
    }

    std::string Transform(std::string_view input)
    {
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
        unsigned char unused[EVP_MAX_BLOCK_LENGTH];
        int written = 0;
        return EVP_CipherFinal_ex(_context.get(), unused, &written) == 1;
    }

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> _context{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

} // namespace

Sealer::Sealer(std::shared_ptr<IKeyStore> keyStore) : _keyStore(std::move(keyStore)) {}

std::string Sealer::Seal(std::string_view plain) const
{
    const std::string nonce = SecureRandomBytes(NonceSize);
    GcmCipher cipher(GcmCipher::Direction::Encrypt, _keyStore->Key(), nonce);
    std::string sealed = std::string(Marker) + nonce + cipher.Transform(plain);
    return sealed + cipher.FinishWithTag();
}

std::optional<std::string> Sealer::Unseal(std::string_view stored) const
{
    if (!IsSealed(stored)) {
        return std::string(stored);
    }
    stored.remove_prefix(Marker.size());
    if (stored.size() < NonceSize + TagSize) {
        return std::nullopt;
    }
    GcmCipher cipher(GcmCipher::Direction::Decrypt, _keyStore->Key(), stored.substr(0, NonceSize));
    std::string plain = cipher.Transform(stored.substr(NonceSize, stored.size() - NonceSize - TagSize));
    if (!cipher.MatchesTag(std::string(stored.substr(stored.size() - TagSize)))) {
        return std::nullopt;
    }
    return plain;
}

std::optional<std::string> Sealer::Recover(std::string_view stored) const
{
    if (!IsSealed(stored) || stored.size() < Marker.size() + NonceSize)
        return std::nullopt;
    stored.remove_prefix(Marker.size());
    GcmCipher cipher(GcmCipher::Direction::Decrypt, _keyStore->Key(), stored.substr(0, NonceSize));
    return cipher.Transform(stored.substr(NonceSize));
}

bool Sealer::IsSealed(std::string_view stored)
{
    return stored.starts_with(Marker);
}

} // namespace ViviruZI::inline Core
