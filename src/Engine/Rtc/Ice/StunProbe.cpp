/*
 * Asks several STUN servers at once and picks the first whose answer carries an address. A single
 * loop polls two UDP sockets, the stop descriptor and the look-ups still running, and sends each
 * server's requests on a schedule that starts when its name is known. Replies are matched to
 * servers by the transaction ID of the request, not by the sender's address. Servers that fail on
 * the way leave a line in `PassedOver`, while the others go on being asked.
 */
#include "Engine/Rtc/Ice/StunProbe.h"

#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/StunMessage.h"

#include <fmt/format.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <set>
#include <span>

namespace ViviruZI::Engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t MagicCookie = 0x2112A442;
constexpr unsigned BindingRequest = 0x0001;
constexpr unsigned BindingSuccess = 0x0101;
constexpr unsigned BindingError = 0x0111;
constexpr unsigned MappedAddress = 0x0001;
constexpr unsigned XorMappedAddress = 0x0020;
/// When each request goes out again, from the first: RFC 8489's doubling from a short start, for a call that waits.
constexpr std::chrono::milliseconds Resends[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(150),
                                                 std::chrono::milliseconds(450)};

/// One address of one server, and the request it is asked.
struct Asked {
    FoundAddress Address;
    // Kept so that a resend repeats the same transaction ID, and an answer to any of the sendings
    // matches.
    std::array<unsigned char, Stun::HeaderSize> Request{};
};

/// One server: its name looked up, then each of its addresses asked from the moment they are known.
struct Server {
    IceUrl Url;
    NameLookup Lookup;
    // True once the look-up has ended, in failure too; `Start` has a meaning only from then on.
    bool Known = false;
    Clock::time_point Start;
    // How many entries of `Resends` have been used, and so the index of the next.
    std::size_t Sent = 0;
    std::vector<Asked> Addresses;
};

// Twenty bytes: the type, a length of zero as there are no attributes, the cookie in bytes 4 to 7
// and a random transaction ID in bytes 8 to 19.
std::array<unsigned char, Stun::HeaderSize> MakeRequest(std::mt19937& random)
{
    std::array<unsigned char, Stun::HeaderSize> request{};
    request[0] = BindingRequest >> 8;
    request[1] = BindingRequest & 0xff;
    for (int i = 0; i < 4; ++i)
        request[4 + i] = static_cast<unsigned char>(MagicCookie >> (24 - 8 * i));
    for (std::size_t i = 8; i < request.size(); ++i)
        request[i] = static_cast<unsigned char>(random());
    return request;
}

/// Why an answer to our request is not taken, or nothing when it gives our address.
std::optional<std::string> Refusal(const unsigned char* reply, std::size_t length)
{
    // The caller has already dropped replies shorter than a header, so the type can be read
    // unchecked.
    const auto type = Stun::Read16(reply);
    if (type == BindingError)
        return fmt::format("it answered with an error: {}", Stun::ErrorOf(reply, length));
    if (type != BindingSuccess)
        return fmt::format("its answer is not a binding response (type {:#06x})", type);
    // Either form will do, since only the attribute's presence matters; its value is not read.
    if (!Stun::HasAttribute(reply, length, XorMappedAddress) && !Stun::HasAttribute(reply, length, MappedAddress))
        return std::string("its answer gives no address");
    return std::nullopt;
}

} // namespace

StunChoice FirstAnsweringStunServer(const std::vector<IceUrl>& servers, std::chrono::milliseconds limit, int stop,
                                    const NameLookup::Resolver& resolver)
{
    const auto deadline = Clock::now() + limit;
    std::mt19937 random{std::random_device{}()};
    StunChoice choice;
    std::set<std::string> told;
    // Two addresses of one server may be refused for the same reason, which is then listed once.
    const auto passOver = [&](const IceUrl& url, const std::string& why) {
        auto line = fmt::format("the STUN server {} is not used: {}", url.HostAndPort(), why);
        if (told.insert(line).second)
            choice.PassedOver.push_back(std::move(line));
    };

    std::vector<Server> asked;
    for (const auto& url : servers)
        asked.push_back(Server{url, NameLookup(url.Host, url.Port, SOCK_DGRAM, resolver)});
    // If a family is not available, its descriptor is negative; poll ignores it and the reading
    // loop skips it.
    const FileDescriptor v4(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const FileDescriptor v6(socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));

    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        auto wake = deadline;
        // The first three entries have fixed places, which the code after poll relies on; look-ups
        // are added behind them.
        std::vector<pollfd> waits{{v4.Get(), POLLIN, 0}, {v6.Get(), POLLIN, 0}, {stop, POLLIN, 0}};
        for (auto& server : asked) {
            if (!server.Known) {
                auto found = server.Lookup.Take();
                // Here this outcome only means that the look-up is still running, so its
                // descriptor joins the poll.
                if (found.What == NameLookup::Outcome::TimedOut) {
                    waits.push_back({server.Lookup.Ready(), POLLIN, 0});
                    continue;
                }
                server.Known = true;
                server.Start = now;
                if (found.What != NameLookup::Outcome::Found)
                    passOver(server.Url, DescribeLookupFailure(found, limit));
                for (const auto& address : found.Addresses)
                    server.Addresses.push_back(Asked{address, MakeRequest(random)});
            }
            // Sends every request that has fallen due: if the loop wakes 500 ms after the start
            // with one sent, the second and third go out together.
            for (; server.Sent < std::size(Resends) && now - server.Start >= Resends[server.Sent]; ++server.Sent)
                for (const auto& one : server.Addresses)
                    sendto(one.Address.Family() == AF_INET ? v4.Get() : v6.Get(), one.Request.data(),
                           one.Request.size(), MSG_NOSIGNAL, one.Address.Get(), one.Address.Length);
            if (server.Sent < std::size(Resends) && !server.Addresses.empty())
                wake = std::min(wake, server.Start + Resends[server.Sent]);
        }
        // Rounded up, because a remainder of 0.4 ms cut to zero would make the loop spin until the
        // time came.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
        if (poll(waits.data(), waits.size(), static_cast<int>(std::clamp<long long>(wait, 0, 60'000))) <= 0)
            continue;
        if (waits[2].revents & POLLIN)
            return choice;
        for (const auto& ready : std::span(waits).first(2)) {
            if (ready.fd < 0 || !(ready.revents & POLLIN))
                continue;
            unsigned char reply[1500];
            // Empties the socket; this ends because the socket is non-blocking and recv fails once
            // nothing is left.
            for (ssize_t length; (length = recv(ready.fd, reply, sizeof reply, 0)) >= 0;) {
                if (length < static_cast<ssize_t>(Stun::HeaderSize))
                    continue;
                for (const auto& server : asked)
                    for (const auto& one : server.Addresses) {
                        // Compares the cookie and transaction ID, bytes 4 to 19, so stray or
                        // foreign datagrams match no request.
                        if (std::memcmp(reply + 4, one.Request.data() + 4, 16) != 0)
                            continue;
                        if (auto why = Refusal(reply, static_cast<std::size_t>(length))) {
                            passOver(server.Url, *why);
                            // A refusal does not end the search; another address or server may
                            // still answer.
                            continue;
                        }
                        choice.Answering = server.Url;
                        // Only the host is replaced, by the address that answered; the rest of the
                        // URL stays as given.
                        choice.Answering->Host = one.Address.Numeric();
                        return choice;
                    }
            }
        }
    }
    // Names still being looked up at the deadline have had no line yet.
    for (const auto& server : asked)
        if (!server.Known)
            passOver(server.Url, DescribeLookupFailure(NameLookup::Result{}, limit));
    return choice;
}

} // namespace ViviruZI::Engine
