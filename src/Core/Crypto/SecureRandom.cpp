/*
 * Draws random bytes from OpenSSL, or throws rather than return weaker ones, and shapes 16 of them
 * into UUIDs.
 */
#include "Core/Crypto/SecureRandom.h"

#include "Core/Crypto/CryptoError.h"
#include "Core/Crypto/Hashes.h"

#include <openssl/rand.h>

namespace ViviruZI::inline Core {

std::string SecureRandomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw CryptoError("The secure random source is not available");
    }
    return bytes;
}

std::string NewGuid()
{
    std::string guid = NewGuidDigits();
    // Each position counts the hyphens already inserted, so the order matters: 8, then 8 + 1 + 4 =
    // 13.
    for (const std::size_t hyphen : {8, 13, 18, 23}) {
        guid.insert(hyphen, 1, '-');
    }
    return guid;
}

std::string NewGuidDigits()
{
    std::string bytes = SecureRandomBytes(16);
    char& version = bytes[6];
    char& variant = bytes[8];
    // The thirteenth digit becomes 4, and the seventeenth one of 8, 9, a or b.
    version = static_cast<char>((version & 0x0F) | 0x40);
    variant = static_cast<char>((variant & 0x3F) | 0x80);
    return ToHex(bytes);
}

} // namespace ViviruZI::inline Core
