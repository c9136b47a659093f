/*
 * Splits a STUN or TURN address into scheme, host, port and transport, and builds from those parts
 * the URI that the media stack takes. Parsing narrows one view of the text from the left: the
 * scheme goes first, then the query is cut off, then host and port are told apart. Whatever does
 * not fit throws RtcError at once, so a parsed value has a host, a port from 1 to 65535, and TCP
 * whenever it is secure. The way back relies on this, since it checks neither host nor port again.
 */
#include "Engine/Rtc/Ice/IceUrl.h"

#include "Core/Text/Strings.h"
#include "Engine/Rtc/RtcTypes.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace ViviruZI::Engine {

namespace {

constexpr std::uint16_t PlainPort = 3478;
constexpr std::uint16_t SecurePort = 5349;

// Plain ASCII ranges rather than isalnum, whose answer depends on the locale.
bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// from_chars stops at the first character that is no digit, so the end is compared too: "3478x" is
// refused. Reading into a wider type lets 70000 be seen and refused instead of wrapping to 4464.
std::uint16_t ReadPort(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        throw RtcError(fmt::format("'{}' is no port", text));
    return static_cast<std::uint16_t>(value);
}

// `transport` comes in as the scheme's default and goes back unchanged if the query does not name
// one. Other parameters are skipped, and of several transports the last one counts. A bare
// "transport" has an empty value and is refused.
IceUrl::Transport ReadQuery(std::string_view query, IceUrl::Transport transport)
{
    for (const auto& parameter : Split(std::string(query), '&')) {
        const auto equals = parameter.find('=');
        if (ToLower(parameter.substr(0, equals)) != "transport")
            continue;
        const auto value = ToLower(equals == std::string::npos ? std::string() : parameter.substr(equals + 1));
        if (value == "udp")
            transport = IceUrl::Transport::Udp;
        else if (value == "tcp")
            transport = IceUrl::Transport::Tcp;
        else
            throw RtcError(fmt::format("its transport '{}' is neither udp nor tcp", value));
    }
    return transport;
}

} // namespace

IceUrl IceUrl::Parse(std::string_view url)
{
    IceUrl parsed;
    const auto colon = url.find(':');
    const auto scheme = ToLower(std::string(url.substr(0, colon)));
    // The colon is tested as well as the scheme: "turn" alone would pass as a scheme, and `colon +
    // 1` below needs a real position.
    if (colon == std::string_view::npos ||
        (scheme != "stun" && scheme != "stuns" && scheme != "turn" && scheme != "turns"))
        throw RtcError("it is neither stun:, stuns:, turn: nor turns:");
    parsed.Server = scheme.starts_with("turn") ? Kind::Turn : Kind::Stun;
    parsed.Secure = scheme.ends_with('s');
    parsed.Over = parsed.Secure ? Transport::Tcp : Transport::Udp;

    auto rest = url.substr(colon + 1);
    const auto question = rest.find('?');
    if (question != std::string_view::npos) {
        if (parsed.Server == Kind::Stun)
            throw RtcError("a STUN address takes no parameters");
        parsed.Over = ReadQuery(rest.substr(question + 1), parsed.Over);
        rest = rest.substr(0, question);
    }
    // The user's part of the address is a browser's older form; the credentials come beside the addresses.
    if (rest.starts_with("//") || rest.find('@') != std::string_view::npos)
        throw RtcError("it is not of the form host:port");
    // Tells a missing port from an empty one: "host" gets the default port, while "host:" hands
    // ReadPort an empty text, which throws.
    std::optional<std::string_view> port;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
            throw RtcError("its IPv6 address is not closed with ']'");
        // In "[::1]:3479" the bracket closes at 4, so three characters from 1 give "::1", and
        // ":3479" is left for the port.
        parsed.Host = rest.substr(1, close - 1);
        const auto after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            throw RtcError("it is not of the form host:port");
        if (!after.empty())
            port = after.substr(1);
        if (!parsed.IsIpv6Literal())
            throw RtcError(fmt::format("'{}' is no IPv6 address", parsed.Host));
    } else {
        // Split at the last colon, so an IPv6 address without brackets shows itself: "2001:db8::1"
        // leaves "2001:db8:" as the host, which still holds a colon.
        const auto last = rest.rfind(':');
        parsed.Host = rest.substr(0, last);
        if (last != std::string_view::npos)
            port = rest.substr(last + 1);
        if (parsed.Host.find(':') != std::string::npos)
            throw RtcError("an IPv6 address goes in brackets");
    }
    if (parsed.Host.empty())
        throw RtcError("it names no host");
    parsed.Port = port ? ReadPort(*port) : parsed.Secure ? SecurePort : PlainPort;
    // Checked only now because the query may have replaced the scheme's TCP, as in
    // "turns:host?transport=udp".
    if (parsed.Secure && parsed.Over == Transport::Udp)
        throw RtcError("TURN over DTLS is not supported");
    return parsed;
}

bool IceUrl::IsIpv6Literal() const
{
    // A colon is proof enough: Parse lets one into the host only from within brackets.
    return Host.find(':') != std::string::npos;
}

std::string IceUrl::HostAndPort() const
{
    return IsIpv6Literal() ? fmt::format("[{}]:{}", Host, Port) : fmt::format("{}:{}", Host, Port);
}

std::string IceUrl::StackUri(std::string_view username, std::string_view credential) const
{
    if (Server == Kind::Stun)
        return fmt::format("stun://{}", HostAndPort());
    // The stack would speak a secure relay's TLS as plain TCP.
    if (Secure)
        throw RtcError("TLS to the relay goes through a tunnel");
    // Escaping keeps a ':' or '@' in the credentials from being taken for a separator: "a:b" goes
    // in as "a%3Ab".
    return fmt::format("turn://{}:{}@{}?transport={}", EscapeUriPart(username), EscapeUriPart(credential),
                       HostAndPort(), Over == Transport::Tcp ? "tcp" : "udp");
}

std::string EscapeUriPart(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // The cast matters where char is signed: the byte C3 would otherwise be formatted as a
        // negative number instead of "%C3".
        if (IsUnreserved(c))
            escaped += c;
        else
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return escaped;
}

} // namespace ViviruZI::Engine
