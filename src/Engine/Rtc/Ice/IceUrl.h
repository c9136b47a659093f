#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ViviruZI::Engine {

/// One address of an ICE server as a service hands it out: "stun:host[:port]" (RFC 7064) or
/// "turn:host[:port][?transport=udp|tcp]" (RFC 7065), and their secure forms "stuns:" and "turns:".
struct IceUrl {
    enum class Kind { Stun, Turn };
    enum class Transport { Udp, Tcp };

    Kind Server = Kind::Stun;
    /// "stuns:" and "turns:": TLS to the server.
    bool Secure = false;
    /// A name, an IPv4 address or an IPv6 address without its brackets.
    std::string Host;
    std::uint16_t Port = 0;
    Transport Over = Transport::Udp;

    /// Throws `RtcError` with why it cannot be used, such as "it names no host".
    static IceUrl Parse(std::string_view url);

    bool IsIpv6Literal() const;
    /// "host:port", with an IPv6 address in brackets.
    std::string HostAndPort() const;
    /// The server as the media stack takes it; a relay's user name and credential escaped so that every character
    /// reaches the relay as it was given. The stack cannot speak TLS to a relay: throws `RtcError` for "turns:".
    std::string StackUri(std::string_view username, std::string_view credential) const;
};

/// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string EscapeUriPart(std::string_view text);

} // namespace ViviruZI::Engine
