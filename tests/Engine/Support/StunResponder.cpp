/*
 * Binds a UDP socket and serves it from a thread of its own, which turns each binding request into
 * a success that carries the sender's address. The constructor returns with the port known and the
 * thread started; the destructor shuts the socket down to end the loop, then joins.
 */
#include "Engine/Support/StunResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ViviruZI::Testing {

StunResponder::StunResponder(const std::string& address, std::uint16_t port)
    : _socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    socklen_t length = sizeof bound;
    if (bind(_socket.Get(), reinterpret_cast<sockaddr*>(&bound), length) != 0 ||
        getsockname(_socket.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        throw std::runtime_error("the STUN server cannot listen on " + address + ": " + std::strerror(errno));
    _port = ntohs(bound.sin_port);
    // Started last, as Serve needs the bound socket, and a throw above must not leave a running
    // thread behind.
    _serving = std::thread([this] { Serve(); });
}

StunResponder::~StunResponder()
{
    // Makes the blocked recvfrom return with less than a header, which ends Serve and lets the
    // join return.
    shutdown(_socket.Get(), SHUT_RDWR);
    _serving.join();
}

void StunResponder::Serve()
{
    unsigned char message[1500];
    sockaddr_in peer{};
    for (socklen_t length = sizeof peer;; length = sizeof peer) {
        const auto got =
            recvfrom(_socket.Get(), message, sizeof message, 0, reinterpret_cast<sockaddr*>(&peer), &length);
        if (got < 20)
            return;
        // 0x0001 is a binding request. Other messages are dropped and the loop goes on.
        if (message[0] != 0x00 || message[1] != 0x01 || peer.sin_family != AF_INET)
            continue;
        const std::uint16_t port = ntohs(peer.sin_port) ^ 0x2112;
        const std::uint32_t host = ntohl(peer.sin_addr.s_addr) ^ 0x2112A442;
        // Attribute type 0x0020, a length of 8, a zero byte, family 1 for IPv4, then port and
        // address in network byte order.
        const unsigned char mapped[] = {0x00,
                                        0x20,
                                        0x00,
                                        0x08,
                                        0x00,
                                        0x01,
                                        static_cast<unsigned char>(port >> 8),
                                        static_cast<unsigned char>(port),
                                        static_cast<unsigned char>(host >> 24),
                                        static_cast<unsigned char>(host >> 16),
                                        static_cast<unsigned char>(host >> 8),
                                        static_cast<unsigned char>(host)};
        message[0] = 0x01;
        message[1] = 0x01;
        message[2] = 0x00;
        // The length field counts the 12 bytes after the header only. The cookie and transaction
        // ID in bytes 4 to 19 stay as received.
        message[3] = sizeof mapped;
        std::memcpy(message + 20, mapped, sizeof mapped);
        sendto(_socket.Get(), message, 20 + sizeof mapped, 0, reinterpret_cast<sockaddr*>(&peer), length);
    }
}

} // namespace ViviruZI::Testing
