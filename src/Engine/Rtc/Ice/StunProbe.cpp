#include "Engine/Rtc/Ice/StunProbe.h"

#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/NumericAddress.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

namespace ViviruZI::Engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t MagicCookie = 0x2112A442;
constexpr std::uint16_t BindingRequest = 0x0001;
constexpr std::uint16_t BindingSuccess = 0x0101;
/// When each request goes out again, from the first: RFC 8489's doubling from a short start, for a call that waits.
constexpr std::chrono::milliseconds Resends[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(150),
                                                 std::chrono::milliseconds(450)};

struct Asked {
    IceUrl Url;
    sockaddr_storage Address{};
    socklen_t Length = 0;
    std::array<unsigned char, 20> Request{};
};

std::array<unsigned char, 20> MakeRequest(std::mt19937& random)
{
    std::array<unsigned char, 20> request{};
    request[0] = BindingRequest >> 8;
    request[1] = BindingRequest & 0xff;
    for (int i = 0; i < 4; ++i)
        request[4 + i] = static_cast<unsigned char>(MagicCookie >> (24 - 8 * i));
    for (int i = 8; i < 20; ++i)
        request[i] = static_cast<unsigned char>(random());
    return request;
}

bool Answers(const Asked& asked, const unsigned char* reply, ssize_t length)
{
    return length >= 20 && ((reply[0] << 8) | reply[1]) == BindingSuccess &&
           std::memcmp(reply + 4, asked.Request.data() + 4, 16) == 0;
}

} // namespace

std::optional<IceUrl> FirstAnsweringStunServer(const std::vector<IceUrl>& servers, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::mt19937 random{std::random_device{}()};
    std::vector<Asked> asked;
    for (const auto& url : servers) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* found = nullptr;
        if (getaddrinfo(url.Host.c_str(), std::to_string(url.Port).c_str(), &hints, &found) != 0)
            continue;
        for (const auto* entry = found; entry; entry = entry->ai_next) {
            Asked one{url};
            std::memcpy(&one.Address, entry->ai_addr, entry->ai_addrlen);
            one.Length = entry->ai_addrlen;
            one.Url.Host = NumericAddress(entry->ai_addr);
            one.Request = MakeRequest(random);
            asked.push_back(std::move(one));
        }
        freeaddrinfo(found);
    }
    FileDescriptor v4(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    FileDescriptor v6(socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const auto start = Clock::now();
    size_t sent = 0;
    while (Clock::now() < deadline) {
        for (; sent < std::size(Resends) && Clock::now() - start >= Resends[sent]; ++sent)
            for (const auto& one : asked) {
                const auto& socket = one.Address.ss_family == AF_INET ? v4 : v6;
                sendto(socket.Get(), one.Request.data(), one.Request.size(), MSG_NOSIGNAL,
                       reinterpret_cast<const sockaddr*>(&one.Address), one.Length);
            }
        auto wait = deadline - Clock::now();
        if (sent < std::size(Resends))
            wait = std::min<Clock::duration>(wait, start + Resends[sent] - Clock::now());
        pollfd sockets[] = {{v4.Get(), POLLIN, 0}, {v6.Get(), POLLIN, 0}};
        const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
        if (poll(sockets, 2, static_cast<int>(std::max<long long>(waitMs, 0))) <= 0)
            continue;
        for (const auto& ready : sockets) {
            if (ready.fd < 0 || !(ready.revents & POLLIN))
                continue;
            unsigned char reply[1500];
            const auto length = recv(ready.fd, reply, sizeof reply, 0);
            for (const auto& one : asked)
                if (Answers(one, reply, length))
                    return one.Url;
        }
    }
    return std::nullopt;
}

} // namespace ViviruZI::Engine
