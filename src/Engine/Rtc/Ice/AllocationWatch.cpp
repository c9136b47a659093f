/*
 * Follows the TURN exchange between an agent and its relay by reading the bytes of both
 * directions, and tells how the allocation and then the first permission turned out. Each
 * direction has a `Stream` that cuts its bytes into whole STUN messages. The agent's side only
 * records which allocate requests carried credentials; the relay's side moves the phase from
 * allocating to permitting to done and yields the verdicts. A request has to be passed in before
 * its answer, as a 401 is judged by what the request carried.
 */
#include "Engine/Rtc/Ice/AllocationWatch.h"

#include "Engine/Rtc/Ice/StunMessage.h"

namespace ViviruZI::Engine {

namespace {

constexpr unsigned AllocateRequest = 0x0003;
constexpr unsigned AllocateSuccess = 0x0103;
constexpr unsigned AllocateError = 0x0113;
constexpr unsigned PermissionSuccess = 0x0108;
constexpr unsigned PermissionError = 0x0118;
constexpr unsigned MessageIntegrity = 0x0008;
constexpr std::size_t ChannelHeader = 4;
/// Far more than any message the relay sends ahead of the allocation: past it the stream is not TURN.
constexpr std::size_t Longest = 65536 + Stun::HeaderSize;

using Stun::Read16;

std::string TransactionOf(const std::vector<unsigned char>& message)
{
    // The twelve bytes after the type, length and magic cookie; an answer repeats those of its
    // request.
    return std::string(message.begin() + 8, message.begin() + 20);
}

} // namespace

std::vector<std::vector<unsigned char>> AllocationWatch::Stream::Take(const unsigned char* data, std::size_t length)
{
    std::vector<std::vector<unsigned char>> messages;
    // There is no way back from a broken stream: each message's start is known only from the
    // lengths of those before it.
    if (Broken)
        return messages;
    Pending.insert(Pending.end(), data, data + length);
    std::size_t used = 0;
    while (Pending.size() - used >= ChannelHeader) {
        const auto* next = Pending.data() + used;
        // The top two bits tell a STUN message (0) from channel data (1). With 2 or 3 the size
        // stays 0, which breaks the stream.
        const auto kind = next[0] >> 6;
        std::size_t size = 0;
        if (kind == 0)
            size = Stun::HeaderSize + Read16(next + 2);
        else if (kind == 1)
            size = ChannelHeader + ((Read16(next + 2) + 3) & ~std::size_t(3));
        if (size == 0 || size > Longest) {
            Broken = true;
            Pending.clear();
            return messages;
        }
        // The rest of this message is still to come; its start stays in `Pending` for the next
        // call.
        if (Pending.size() - used < size)
            break;
        if (kind == 0 && size >= Stun::HeaderSize)
            messages.emplace_back(next, next + size);
        used += size;
    }
    Pending.erase(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(used));
    return messages;
}

void AllocationWatch::FromAgent(const unsigned char* data, std::size_t length)
{
    if (_phase != Phase::Allocating)
        return;
    for (const auto& message : _fromAgent.Take(data, length))
        if (Read16(message.data()) == AllocateRequest &&
            Stun::HasAttribute(message.data(), message.size(), MessageIntegrity))
            _withCredentials.insert(TransactionOf(message));
}

std::vector<AllocationWatch::Verdict> AllocationWatch::FromRelay(const unsigned char* data, std::size_t length)
{
    std::vector<Verdict> verdicts;
    if (_phase == Phase::Done)
        return verdicts;
    // `Read` may end the watch partway through; it then gives nothing for the messages that
    // remain.
    for (const auto& message : _fromRelay.Take(data, length))
        if (auto verdict = Read(message))
            verdicts.push_back(std::move(*verdict));
    return verdicts;
}

std::optional<AllocationWatch::Verdict> AllocationWatch::Read(const std::vector<unsigned char>& message)
{
    const auto type = Read16(message.data());
    if (_phase == Phase::Allocating) {
        if (type == AllocateSuccess) {
            _phase = Phase::Permitting;
            return Verdict{Verdict::On::Allocation, true, {}};
        }
        if (type != AllocateError)
            return std::nullopt;
        auto error = Stun::ErrorOf(message.data(), message.size());
        // A 438 (stale nonce) asks for another try with a new nonce. A 401 is the usual challenge
        // when the request had no credentials, but a refusal when its transaction is in
        // `_withCredentials`.
        if (error.starts_with("438") ||
            (error.starts_with("401") && !_withCredentials.contains(TransactionOf(message))))
            return std::nullopt;
        _phase = Phase::Done;
        return Verdict{Verdict::On::Allocation, false, std::move(error)};
    }
    if (_phase != Phase::Permitting || (type != PermissionSuccess && type != PermissionError))
        return std::nullopt;
    // The first permission granted ends the watch without a verdict, so a later refusal is not
    // reported.
    if (type == PermissionSuccess) {
        _phase = Phase::Done;
        return std::nullopt;
    }
    auto error = Stun::ErrorOf(message.data(), message.size());
    if (error.starts_with("438"))
        return std::nullopt;
    _phase = Phase::Done;
    return Verdict{Verdict::On::Permission, false, std::move(error)};
}

} // namespace ViviruZI::Engine
