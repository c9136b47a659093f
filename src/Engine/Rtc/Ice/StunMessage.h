#pragma once

#include <cstddef>
#include <string>

namespace ViviruZI::Engine::Stun {

inline constexpr std::size_t HeaderSize = 20;
inline constexpr unsigned ErrorCode = 0x0009;

inline unsigned Read16(const unsigned char* at)
{
    return (unsigned(at[0]) << 8) | at[1];
}

/// Calls `visit` with each attribute's type, value and length, until it returns true; whether one did.
template <typename Visit>
bool FindAttribute(const unsigned char* message, std::size_t length, Visit visit)
{
    for (std::size_t at = HeaderSize; at + 4 <= length;) {
        const auto type = Read16(message + at);
        const auto size = Read16(message + at + 2);
        if (at + 4 + size > length)
            return false;
        if (visit(type, message + at + 4, std::size_t(size)))
            return true;
        at += 4 + ((size + 3) & ~std::size_t(3));
    }
    return false;
}

inline bool HasAttribute(const unsigned char* message, std::size_t length, unsigned wanted)
{
    return FindAttribute(message, length,
                         [&](unsigned type, const unsigned char*, std::size_t) { return type == wanted; });
}

/// "401 Unauthorized", from a message's ERROR-CODE attribute (RFC 8489 §14.8).
std::string ErrorOf(const unsigned char* message, std::size_t length);

} // namespace ViviruZI::Engine::Stun
