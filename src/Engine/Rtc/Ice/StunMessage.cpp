/*
 * Reads the code and reason from a message's first ERROR-CODE attribute of at least four bytes, or
 * gives a fixed text.
 */
#include "Engine/Rtc/Ice/StunMessage.h"

#include <fmt/format.h>

namespace ViviruZI::Engine::Stun {

std::string ErrorOf(const unsigned char* message, std::size_t length)
{
    std::string error = "an error without a code";
    FindAttribute(message, length, [&](unsigned type, const unsigned char* value, std::size_t size) {
        if (type != ErrorCode || size < 4)
            return false;
        // The hundreds are the low three bits of the third byte: 4 and 1 make 401.
        const auto code = (value[2] & 0x7) * 100 + value[3];
        const std::string reason(reinterpret_cast<const char*>(value + 4), size - 4);
        error = reason.empty() ? fmt::format("{}", code) : fmt::format("{} {}", code, reason);
        return true;
    });
    return error;
}

} // namespace ViviruZI::Engine::Stun
