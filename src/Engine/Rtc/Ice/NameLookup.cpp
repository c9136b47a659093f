/*
 * Looks a server's name up on a detached thread and lets the caller wait for the answer with a
 * deadline and a stop descriptor. The thread and the NameLookup share one state: the resolver's
 * result is stored there under a lock, then an eventfd is made readable to wake whoever polls it.
 * A numeric address takes the same path on the caller's thread, so its answer is in before the
 * constructor returns.
 */
#include "Engine/Rtc/Ice/NameLookup.h"

#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/NumericAddress.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

namespace ViviruZI::Engine {

struct NameLookup::Shared {
    /// Readable once the answer is in; never read, so it stays so.
    FileDescriptor Ready{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    std::mutex Lock;
    bool Done = false; // guarded by Lock
    Result Answer;     // guarded by Lock

    // The answer is stored before the descriptor is written, so whoever wakes on it finds Done
    // set. Writing after the lock is released spares the woken thread a wait for it.
    void Give(Result answer)
    {
        {
            std::lock_guard lock(Lock);
            Answer = std::move(answer);
            Done = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(Ready.Get(), &one, sizeof one);
    }
};

namespace {

// The port is passed along so that getaddrinfo fills it into each address. The family stays
// unspecified, which admits IPv4 and IPv6, and the socket type keeps an address from being listed
// once per type.
NameLookup::Result Resolve(const std::string& host, std::uint16_t port, int socketType, int flags)
{
    addrinfo hints{};
    hints.ai_socktype = socketType;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    NameLookup::Result result;
    if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found)) {
        result.What = NameLookup::Outcome::NotFound;
        // EAI_SYSTEM only says that the reason is in errno.
        result.Why = error == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(error);
        return result;
    }
    for (const auto* entry = found; entry; entry = entry->ai_next) {
        FoundAddress address;
        std::memcpy(&address.Address, entry->ai_addr, entry->ai_addrlen);
        address.Length = entry->ai_addrlen;
        result.Addresses.push_back(address);
    }
    freeaddrinfo(found);
    result.What = result.Addresses.empty() ? NameLookup::Outcome::NotFound : NameLookup::Outcome::Found;
    if (result.Addresses.empty())
        result.Why = "it stands for no address";
    return result;
}

} // namespace

bool IsNumericAddress(const std::string& host)
{
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

std::string FoundAddress::Numeric() const
{
    return NumericAddress(Get());
}

NameLookup::Result NameLookup::SystemResolver(const std::string& host, std::uint16_t port, int socketType)
{
    // AI_ADDRCONFIG leaves out address families for which the device has no address configured.
    return Resolve(host, port, socketType, AI_ADDRCONFIG);
}

NameLookup::NameLookup(std::string host, std::uint16_t port, int socketType, Resolver resolver)
    : _host(std::move(host)), _shared(std::make_shared<Shared>())
{
    if (IsNumericAddress(_host)) {
        // AI_NUMERICHOST rules out any query to a name server, so this does not hold the caller
        // up.
        _shared->Give(Resolve(_host, port, socketType, AI_NUMERICHOST));
        return;
    }
    // Detached: getaddrinfo cannot be interrupted, and nobody waits for it beyond their limit. The thread keeps what
    // it writes to alive by itself.
    std::thread([shared = _shared, host = _host, port, socketType, resolver = std::move(resolver)] {
        shared->Give(resolver(host, port, socketType));
    }).detach();
}

// A look-up that has been moved from has no shared state left: Ready, Take and Wait must not be
// called on it.
NameLookup::NameLookup(NameLookup&&) noexcept = default;
NameLookup& NameLookup::operator=(NameLookup&&) noexcept = default;
NameLookup::~NameLookup() = default;

int NameLookup::Ready() const
{
    return _shared->Ready.Get();
}

// Hands out a copy, so it can be called again. A default Result says TimedOut, which Wait reads as
// "not yet".
NameLookup::Result NameLookup::Take()
{
    std::lock_guard lock(_shared->Lock);
    if (!_shared->Done)
        return Result{};
    return _shared->Answer;
}

NameLookup::Result NameLookup::Wait(std::chrono::steady_clock::time_point deadline, int stop)
{
    for (;;) {
        // Looked at before the deadline, so an answer that is already in is returned even when the
        // time is up.
        if (auto answer = Take(); answer.What != Outcome::TimedOut)
            return answer;
        // Rounded up: with 0.4 ms left, rounding down would give 0 and end the wait early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return Result{Outcome::TimedOut, {}, {}};
        pollfd waits[] = {{Ready(), POLLIN, 0}, {stop, POLLIN, 0}};
        // The cap keeps the value within int; a longer wait goes round again, as does one cut
        // short by a signal. poll passes over a descriptor of -1, so having no stop needs no case
        // of its own. If the answer and the stop become readable together, the stop wins.
        if (poll(waits, 2, static_cast<int>(std::min<long long>(left, 60'000))) > 0 && (waits[1].revents & POLLIN))
            return Result{Outcome::Stopped, {}, {}};
    }
}

std::string DescribeLookupFailure(const NameLookup::Result& result, std::chrono::milliseconds limit)
{
    // The limit serves only the text for TimedOut: a Result does not record how long was waited,
    // so the caller gives it again.
    switch (result.What) {
    case NameLookup::Outcome::NotFound: return fmt::format("its name was not found ({})", result.Why);
    case NameLookup::Outcome::TimedOut: return fmt::format("its name was not found within {} ms", limit.count());
    case NameLookup::Outcome::Stopped: return "the call ended while its name was looked up";
    case NameLookup::Outcome::Found: break;
    }
    return "its name was found";
}

} // namespace ViviruZI::Engine
