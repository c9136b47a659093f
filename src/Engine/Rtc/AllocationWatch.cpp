/*
 * Cuts the relay's byte stream into whole messages, however the bytes were split on arrival, and
 * looks among them for the answer to the allocation. An incomplete tail waits in the pending bytes
 * for the next call. Channel data is measured only to be skipped, while STUN messages are judged
 * by their type. Once a verdict is in, further bytes are ignored.
 */
#include "Engine/Rtc/AllocationWatch.h"

#include <fmt/format.h>

namespace ViviruZI::Engine {

namespace {

constexpr unsigned AllocateSuccess = 0x0103;
constexpr unsigned AllocateError = 0x0113;
constexpr unsigned ErrorCode = 0x0009;
constexpr std::size_t StunHeader = 20;
constexpr std::size_t ChannelHeader = 4;
/// Far more than any message the relay sends ahead of the allocation: past it the stream is not TURN.
constexpr std::size_t Longest = 65536 + StunHeader;

unsigned Read16(const unsigned char* at)
{
    return (unsigned(at[0]) << 8) | at[1];
}

/// "401 Unauthorized", from a STUN message's ERROR-CODE attribute.
std::string ErrorOf(const unsigned char* message, std::size_t length)
{
    for (std::size_t at = StunHeader; at + 4 <= length;) {
        const auto type = Read16(message + at);
        const auto size = Read16(message + at + 2);
        if (at + 4 + size > length)
            break;
        // After the attribute's 4-byte header come two bytes not read here, then the hundreds
        // digit and the rest: 4 and 1 make 401. The reason fills what remains.
        if (type == ErrorCode && size >= 4) {
            const auto code = (message[at + 6] & 0x7) * 100 + message[at + 7];
            std::string reason(reinterpret_cast<const char*>(message + at + 8), size - 4);
            return reason.empty() ? fmt::format("{}", code) : fmt::format("{} {}", code, reason);
        }
        // Values are padded to 4 bytes, which their size leaves out: a size of 13 moves on by 4 +
        // 16 = 20.
        at += 4 + ((size + 3) & ~std::size_t(3));
    }
    return "an error without a code";
}

} // namespace

std::optional<AllocationWatch::Verdict> AllocationWatch::FromRelay(const unsigned char* data, std::size_t length)
{
    if (_done)
        return std::nullopt;
    _pending.insert(_pending.end(), data, data + length);
    std::size_t used = 0;
    std::optional<Verdict> verdict;
    while (!_done && _pending.size() - used >= ChannelHeader) {
        const auto* next = _pending.data() + used;
        // The top two bits tell the kinds apart: 0 is STUN, 1 is channel data. Other values leave
        // the size at 0, which ends the watch.
        const auto kind = next[0] >> 6;
        std::size_t size = 0;
        if (kind == 0)
            size = StunHeader + Read16(next + 2);
        else if (kind == 1)
            size = ChannelHeader + ((Read16(next + 2) + 3) & ~std::size_t(3));
        if (size == 0 || size > Longest) {
            _done = true;
            break;
        }
        if (_pending.size() - used < size)
            break;
        // A verdict also sets the done flag and so ends the loop; no later message can overwrite
        // it.
        if (kind == 0)
            verdict = Read(next, size);
        used += size;
    }
    // Moves the bytes that the loop's pointers refer to, so it has to come after the last message
    // is read.
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(used));
    return verdict;
}

std::optional<AllocationWatch::Verdict> AllocationWatch::Read(const unsigned char* message, std::size_t length)
{
    const auto type = Read16(message);
    if (type == AllocateSuccess) {
        _done = true;
        return Verdict{true, {}};
    }
    if (type != AllocateError)
        return std::nullopt;
    auto error = ErrorOf(message, length);
    // Leaves the challenge flag alone, so a stale nonce does not use up the one 401 that is
    // allowed.
    if (error.starts_with("438"))
        return std::nullopt;
    if (error.starts_with("401") && !_challenged) {
        _challenged = true;
        return std::nullopt;
    }
    _done = true;
    return Verdict{false, std::move(error)};
}

} // namespace ViviruZI::Engine
