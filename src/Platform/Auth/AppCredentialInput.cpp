#include "Platform/Auth/AppCredentialInput.h"

#include "Core/Crypto/Hashes.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Json/Json.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::Platform {
namespace {

/// Twelve characters of base64, without padding.
constexpr std::size_t NonceBytes = 9;

/// The platform keys the signature with the secret in ASCII, where any other UTF-16 unit is a question mark.
std::string ToAscii(std::string_view text)
{
    std::string ascii;
    for (const char32_t character : ToCodePoints(text)) {
        if (character < 0x80)
            ascii += static_cast<char>(character);
        else
            ascii += character > 0xFFFF ? "??" : "?";
    }
    return ascii;
}

} // namespace

AppCredentialInput AppCredentialInput::Generate(std::string appId, std::string_view appSecret)
{
    const std::string nonce = ToBase64(SecureRandomBytes(NonceBytes));
    const std::string timestamp = std::to_string(DateTime::UtcNow().ToUnixSeconds());
    return {std::move(appId), nonce, timestamp, HmacSha256Hex(ToAscii(appSecret), nonce + timestamp)};
}

JsonMembers<AppCredentialInput> AppCredentialInput::JsonTable()
{
    return {
        {"id", &AppCredentialInput::Id},
        {"nonce", &AppCredentialInput::Nonce},
        {"timestamp", &AppCredentialInput::Timestamp},
        {"signature", &AppCredentialInput::Signature},
    };
}

} // namespace ViviruZI::Platform
