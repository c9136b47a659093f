/*
 * Turns bytes into printable text and computes SHA-256 digests with OpenSSL. Both digest functions
 * fill a raw 32-byte buffer and pass it through ToHex, and the address form of base64 is made from
 * the standard one by substitution. Nothing is kept between calls, and a digest that OpenSSL
 * refuses ends in a CryptoError.
 */
#include "Core/Crypto/Hashes.h"

#include "Core/Crypto/CryptoError.h"
#include "Core/Text/Strings.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace ViviruZI::inline Core {

std::string ToHex(std::string_view bytes)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type keeps bytes above 0x7F from going negative and indexing outside the
    // digits; 0xAF gives 10 and 15, so "af".
    for (const unsigned char byte : bytes) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

std::string ToBase64(std::string_view bytes)
{
    // Three bytes become four characters, rounded up: 4 bytes give 6 / 3 * 4 = 8. EVP_EncodeBlock
    // also writes a closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

std::string ToBase64Url(std::string_view bytes)
{
    return ReplaceAll(ReplaceAll(ReplaceAll(ToBase64(bytes), "+", "-"), "/", "_"), "=", "");
}

std::string Sha256Hex(std::string_view bytes)
{
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    if (EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()), nullptr, EVP_sha256(),
                   nullptr) != 1) {
        throw CryptoError("SHA-256 is not available");
    }
    return ToHex(digest);
}

std::string HmacSha256Hex(std::string_view key, std::string_view message)
{
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    // OpenSSL reads a null key as "keep the previous one", so an empty key needs an address too.
    const char* keyBytes = key.empty() ? "" : key.data();
    if (!HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(),
              reinterpret_cast<unsigned char*>(digest.data()), nullptr)) {
        throw CryptoError("HMAC-SHA256 is not available");
    }
    return ToHex(digest);
}

} // namespace ViviruZI::inline Core
