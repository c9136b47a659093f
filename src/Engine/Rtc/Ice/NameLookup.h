#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// One address that a name stands for, as a socket takes it.
struct FoundAddress {
    sockaddr_storage Address{};
    socklen_t Length = 0;

    int Family() const { return Address.ss_family; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Address); }
    /// The address as text, IPv6 without brackets.
    std::string Numeric() const;
};

/// The look-up of a server's name, which the system's resolver may take as long as it likes to answer: it runs on a
/// thread of its own from the moment this is made, and whoever waits for it stops waiting at a time limit or a stop,
/// dropping whatever comes later. A numeric address is taken as it is, at once.
class NameLookup {
public:
    enum class Outcome { Found, NotFound, TimedOut, Stopped };

    struct Result {
        Outcome What = Outcome::TimedOut;
        std::vector<FoundAddress> Addresses;
        /// Why none was found, as the resolver gives it.
        std::string Why;
    };

    /// What looks a name up: getaddrinfo, unless a test gives its own. It may block for as long as it likes.
    using Resolver = std::function<Result(const std::string& host, std::uint16_t port, int socketType)>;
    static Result SystemResolver(const std::string& host, std::uint16_t port, int socketType);

    /// `socketType` is SOCK_DGRAM or SOCK_STREAM.
    NameLookup(std::string host, std::uint16_t port, int socketType, Resolver resolver = SystemResolver);
    NameLookup(const NameLookup&) = delete;
    NameLookup& operator=(const NameLookup&) = delete;
    NameLookup(NameLookup&&) noexcept;
    NameLookup& operator=(NameLookup&&) noexcept;
    /// Never waits: an answer still to come is dropped.
    ~NameLookup();

    const std::string& Host() const { return _host; }

    /// Readable once the answer is in, for a caller that waits on several things at once.
    int Ready() const;
    /// The answer, once `Ready` is readable; `TimedOut` before.
    Result Take();

    /// Waits for the answer until `deadline`, or until `stop` is readable (-1: no stop).
    Result Wait(std::chrono::steady_clock::time_point deadline, int stop = -1);

    struct Shared;

private:
    std::string _host;
    std::shared_ptr<Shared> _shared;
};

/// Whether `host` is an IPv4 or IPv6 address rather than a name.
bool IsNumericAddress(const std::string& host);

/// "its name was not found (…)", "its name was not found within 1000 ms", for the log.
std::string DescribeLookupFailure(const NameLookup::Result& result, std::chrono::milliseconds limit);

} // namespace ViviruZI::Engine
