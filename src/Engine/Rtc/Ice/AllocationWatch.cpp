#include "Engine/Rtc/Ice/AllocationWatch.h"

#include <fmt/format.h>

namespace ViviruZI::Engine {

namespace {

constexpr unsigned AllocateRequest = 0x0003;
constexpr unsigned AllocateSuccess = 0x0103;
constexpr unsigned AllocateError = 0x0113;
constexpr unsigned ErrorCode = 0x0009;
constexpr unsigned MessageIntegrity = 0x0008;
constexpr std::size_t StunHeader = 20;
constexpr std::size_t ChannelHeader = 4;
/// Far more than any message the relay sends ahead of the allocation: past it the stream is not TURN.
constexpr std::size_t Longest = 65536 + StunHeader;

unsigned Read16(const unsigned char* at)
{
    return (unsigned(at[0]) << 8) | at[1];
}

std::string TransactionOf(const std::vector<unsigned char>& message)
{
    return std::string(message.begin() + 8, message.begin() + 20);
}

/// Calls `visit` with each attribute's type, value and length, until it returns true; whether one did.
template <typename Visit>
bool FindAttribute(const unsigned char* message, std::size_t length, Visit visit)
{
    for (std::size_t at = StunHeader; at + 4 <= length;) {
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

bool HasAttribute(const std::vector<unsigned char>& message, unsigned wanted)
{
    return FindAttribute(message.data(), message.size(),
                         [&](unsigned type, const unsigned char*, std::size_t) { return type == wanted; });
}

/// "401 Unauthorized", from a STUN message's ERROR-CODE attribute.
std::string ErrorOf(const unsigned char* message, std::size_t length)
{
    std::string error = "an error without a code";
    FindAttribute(message, length, [&](unsigned type, const unsigned char* value, std::size_t size) {
        if (type != ErrorCode || size < 4)
            return false;
        const auto code = (value[2] & 0x7) * 100 + value[3];
        const std::string reason(reinterpret_cast<const char*>(value + 4), size - 4);
        error = reason.empty() ? fmt::format("{}", code) : fmt::format("{} {}", code, reason);
        return true;
    });
    return error;
}

} // namespace

std::vector<std::vector<unsigned char>> AllocationWatch::Stream::Take(const unsigned char* data, std::size_t length)
{
    std::vector<std::vector<unsigned char>> messages;
    if (Broken)
        return messages;
    Pending.insert(Pending.end(), data, data + length);
    std::size_t used = 0;
    while (Pending.size() - used >= ChannelHeader) {
        const auto* next = Pending.data() + used;
        const auto kind = next[0] >> 6;
        std::size_t size = 0;
        if (kind == 0)
            size = StunHeader + Read16(next + 2);
        else if (kind == 1)
            size = ChannelHeader + ((Read16(next + 2) + 3) & ~std::size_t(3));
        if (size == 0 || size > Longest) {
            Broken = true;
            Pending.clear();
            return messages;
        }
        if (Pending.size() - used < size)
            break;
        if (kind == 0 && size >= StunHeader)
            messages.emplace_back(next, next + size);
        used += size;
    }
    Pending.erase(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(used));
    return messages;
}

void AllocationWatch::FromAgent(const unsigned char* data, std::size_t length)
{
    if (_done)
        return;
    for (const auto& message : _fromAgent.Take(data, length))
        if (Read16(message.data()) == AllocateRequest && HasAttribute(message, MessageIntegrity))
            _withCredentials.insert(TransactionOf(message));
}

std::optional<AllocationWatch::Verdict> AllocationWatch::FromRelay(const unsigned char* data, std::size_t length)
{
    if (_done)
        return std::nullopt;
    for (const auto& message : _fromRelay.Take(data, length))
        if (auto verdict = Read(message)) {
            _done = true;
            return verdict;
        }
    return std::nullopt;
}

std::optional<AllocationWatch::Verdict> AllocationWatch::Read(const std::vector<unsigned char>& message)
{
    const auto type = Read16(message.data());
    if (type == AllocateSuccess)
        return Verdict{true, {}};
    if (type != AllocateError)
        return std::nullopt;
    auto error = ErrorOf(message.data(), message.size());
    if (error.starts_with("438") || (error.starts_with("401") && !_withCredentials.contains(TransactionOf(message))))
        return std::nullopt;
    return Verdict{false, std::move(error)};
}

} // namespace ViviruZI::Engine
