/*
 * Masks secrets and e-mail addresses in text meant for the log. `RedactSecrets` tries a small
 * `Cursor` at each quote it meets, and replaces a string value when a secret's name, a colon and
 * an opening quote follow.
 */
#include "Platform/Internal/SecretMask.h"

#include <algorithm>

namespace ViviruZI::Platform {
namespace {

constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view Space = " \t\r\n\f\v";

// The match is case-sensitive and on the ending: "refreshToken" counts, "tokenCount" does not.
bool IsSecretName(std::string_view name)
{
    return name.ends_with("token") || name.ends_with("Token") || name.ends_with("secret") || name.ends_with("Secret") ||
           name == "verificationCode" || name == "launchCode" || name == "password";
}

/// Reads from the front of a text.
struct Cursor {
    std::string_view Rest;

    std::string_view TakeAll(std::string_view characters)
    {
        // If all of the rest matches, `find_first_not_of` gives `npos` and `substr` takes
        // everything.
        const std::string_view taken = Rest.substr(0, Rest.find_first_not_of(characters));
        Rest.remove_prefix(taken.size());
        return taken;
    }

    bool Take(char character)
    {
        const bool found = Rest.starts_with(character);
        Rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    bool TakeAfterSpace(char character)
    {
        TakeAll(Space);
        return Take(character);
    }

    void SkipRestOfString()
    {
        // `Take` consumes the closing quote and ends the loop. A backslash goes together with the
        // character after it, so an escaped quote does not end the value; `min` covers a text that
        // breaks off right after a backslash.
        while (!Rest.empty() && !Take('"')) {
            Rest.remove_prefix(std::min<std::size_t>(Rest.front() == '\\' ? 2 : 1, Rest.size()));
        }
    }
};

} // namespace

// Scanned by hand because std::regex recurses once for each character of a value, and tokens are long.
std::string RedactSecrets(std::string_view body)
{
    std::string masked;
    for (std::size_t quote = body.find('"'); quote != body.npos; quote = body.find('"')) {
        masked += body.substr(0, quote + 1);
        body.remove_prefix(quote + 1);

        // The cursor works on a copy of the view: if a step fails, `body` still starts just after
        // this quote and the search goes on from there.
        Cursor cursor{body};
        if (IsSecretName(cursor.TakeAll(Letters)) && cursor.Take('"') && cursor.TakeAfterSpace(':') &&
            cursor.TakeAfterSpace('"')) {
            masked.append(body.substr(0, body.size() - cursor.Rest.size())).append("***\"");
            cursor.SkipRestOfString();
            body = cursor.Rest;
        }
    }
    return masked.append(body);
}

std::string MaskEmail(std::string_view address)
{
    const size_t at = address.rfind('@');
    if (at == std::string_view::npos)
        return "***";
    return std::string(address.substr(0, std::min<size_t>(at, 1))) + "***" + std::string(address.substr(at));
}

} // namespace ViviruZI::Platform
