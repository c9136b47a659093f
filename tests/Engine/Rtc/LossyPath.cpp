#include "LossyPath.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace ViviruZI::Engine::Testing {

// The thread is the last member declared, so the rule, the lock and the maps exist before Run
// starts.
LossyPath::LossyPath(Rule rule) : _rule(std::move(rule)), _thread([this] { Run(); }) {}

LossyPath::~LossyPath()
{
    // Run sees the flag after at most 10 ms of polling. The sockets are closed after the join
    // because Run still uses them until then.
    _stopping = true;
    _thread.join();
    for (const auto& [port, standIn] : _standIns)
        close(standIn.Socket);
}

int LossyPath::PayloadType(std::span<const std::uint8_t> datagram)
{
    // A second byte of 192 to 223 is read as RTCP. Elsewhere the marker bit is masked off: 0xEF
    // gives 111.
    if (datagram.size() < 12 || (datagram[0] & 0xC0) != 0x80 || (datagram[1] >= 192 && datagram[1] <= 223))
        return -1;
    return datagram[1] & 0x7F;
}

int LossyPath::ReportType(std::span<const std::uint8_t> datagram)
{
    if (datagram.size() < 8 || (datagram[0] & 0xC0) != 0x80 || datagram[1] < 192 || datagram[1] > 223)
        return -1;
    return datagram[1];
}

LossyPath::StandIn& LossyPath::StandInOf(const sockaddr_in& real, bool ofCaller)
{
    const auto port = ntohs(real.sin_port);
    // Keyed by port alone, so real ports must differ between the ends. `ofCaller` counts just on
    // first use.
    if (auto found = _standIns.find(port); found != _standIns.end())
        return found->second;
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    // On the real end's own address: an end answers only what it can route back.
    sockaddr_in own = real;
    own.sin_port = 0;
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0)
        throw std::runtime_error("the lossy path has no socket");
    _realOf[socket] = real;
    return _standIns.emplace(port, StandIn{socket, ofCaller}).first->second;
}

std::optional<IceCandidate> LossyPath::Through(const IceCandidate& candidate, bool ofCaller)
{
    std::istringstream fields(candidate.Candidate);
    std::vector<std::string> parts;
    for (std::string part; fields >> part;)
        parts.push_back(part);
    sockaddr_in real{};
    real.sin_family = AF_INET;
    if (parts.size() < 6 || parts[2] != "UDP" || inet_pton(AF_INET, parts[4].c_str(), &real.sin_addr) != 1)
        return std::nullopt;
    real.sin_port = htons(static_cast<std::uint16_t>(std::stoi(parts[5])));
    std::lock_guard lock(_lock);
    const auto& standIn = StandInOf(real, ofCaller);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(standIn.Socket, reinterpret_cast<sockaddr*>(&bound), &length);
    parts[5] = std::to_string(ntohs(bound.sin_port));
    auto rewritten = candidate;
    rewritten.Candidate.clear();
    for (const auto& part : parts)
        rewritten.Candidate += (rewritten.Candidate.empty() ? "" : " ") + part;
    return rewritten;
}

void LossyPath::Run()
{
    std::vector<std::uint8_t> datagram(65536);
    while (!_stopping) {
        std::vector<pollfd> sockets;
        {
            std::lock_guard lock(_lock);
            for (const auto& [port, standIn] : _standIns)
                sockets.push_back({standIn.Socket, POLLIN, 0});
        }
        if (poll(sockets.data(), sockets.size(), 10) <= 0)
            continue;
        for (const auto& ready : sockets) {
            if (!(ready.revents & POLLIN))
                continue;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const auto size =
                recvfrom(ready.fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (size <= 0)
                continue;
            // Held while the rule runs, so a rule must not call Through on this path: the mutex is
            // not recursive.
            std::lock_guard lock(_lock);
            // StandInOf may insert into both maps while this reference is in use; std::map keeps
            // it valid.
            const auto& to = _realOf.at(ready.fd);
            const bool toCaller = _standIns.at(ntohs(to.sin_port)).OfCaller;
            // The sender is an end of the other side; its stand-in sends on.
            const auto& sender = StandInOf(from, !toCaller);
            if (_rule(toCaller, std::span(datagram.data(), static_cast<size_t>(size))))
                continue;
            sendto(sender.Socket, datagram.data(), static_cast<size_t>(size), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to);
        }
    }
}

} // namespace ViviruZI::Engine::Testing
