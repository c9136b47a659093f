/*
 * Carries bytes between the ICE agent's loopback connections and a TURN relay, over plain TCP or
 * TLS. One thread accepts; each accepted connection gets a carrier thread that looks up and
 * connects to the relay, does the handshake if the relay is secure, then copies in both directions
 * until one end closes. An `AllocationWatch` sees the bytes as they pass, and its verdicts go to
 * the report callback. The threads share a stop pipe, which is written once and not read, so it
 * wakes all of them and stays readable.
 */
#include "Engine/Rtc/Ice/RelayTunnel.h"

#include "Core/Http/TrustedAuthorities.h"
#include "Engine/Rtc/Ice/AllocationWatch.h"
#include "Engine/Rtc/Ice/NameLookup.h"
#include "Engine/Rtc/RtcTypes.h"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace ViviruZI::Engine {

namespace {

/// How long the relay has to take the connection, and to finish the TLS handshake.
constexpr int ConnectLimitMs = 5000;

using TlsSession = std::unique_ptr<SSL, decltype(&SSL_free)>;

/// TLS 1.2 at the least, the system's authorities and those of SSL_CERT_FILE, and the certificate checked.
SSL_CTX* ClientContext()
{
    // Made once, on first use, and shared by the carriers' sessions; a static's initialisation is
    // thread-safe, so two carriers starting together get the same context. It is kept for the life
    // of the process.
    static SSL_CTX* const context = [] {
        auto* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        SSL_CTX_set_default_verify_paths(made);
        TrustedAuthorities::FromEnvironment().AddTo(made);
        // On a client this makes the handshake fail when the certificate's chain does not verify.
        // The name is a separate check, set for each session in `Handshake`.
        SSL_CTX_set_verify(made, SSL_VERIFY_PEER, nullptr);
        return made;
    }();
    return context;
}

/// Waits for the socket, or for the tunnel to close; false when it closes or the time runs out.
bool WaitFor(int socket, short events, int stop, int timeoutMs = -1)
{
    // A negative `stop` is ignored by poll, and the default timeout of -1 waits without limit.
    pollfd waits[] = {{socket, events, 0}, {stop, POLLIN, 0}};
    // Any event on the socket counts, POLLERR and POLLHUP included, so that the caller's next call
    // on it brings out the actual error. Closing wins when both are ready.
    return poll(waits, 2, timeoutMs) > 0 && !(waits[1].revents & POLLIN) && waits[0].revents != 0;
}

// Tries the relay's addresses in the order of the look-up and returns the first socket that
// connects, still non-blocking. On failure it returns an empty descriptor, with the last reason in
// `why`. Each address gets the full limit afresh: two silent ones take up to 10 seconds after the
// look-up.
FileDescriptor ConnectTo(const IceUrl& relay, const NameLookup::Resolver& resolver, int stop, std::string& why)
{
    const auto found = NameLookup(relay.Host, relay.Port, SOCK_STREAM, resolver)
                           .Wait(std::chrono::steady_clock::now() + std::chrono::milliseconds(ConnectLimitMs), stop);
    if (found.What != NameLookup::Outcome::Found) {
        why = DescribeLookupFailure(found, std::chrono::milliseconds(ConnectLimitMs));
        return FileDescriptor();
    }
    // Stands when no address leaves a more exact reason, as when no socket could be made for any
    // of them.
    why = "it took no connection";
    for (const auto& address : found.Addresses) {
        FileDescriptor socket(::socket(address.Family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!socket)
            continue;
        // A non-blocking connect normally reports EINPROGRESS; its outcome is read further down.
        if (connect(socket.Get(), address.Get(), address.Length) != 0 && errno != EINPROGRESS) {
            why = std::strerror(errno);
            continue;
        }
        if (!WaitFor(socket.Get(), POLLOUT, stop, ConnectLimitMs)) {
            why = "it did not answer";
            continue;
        }
        // Writable only means that the attempt is over. SO_ERROR tells whether it succeeded, and a
        // refused connection shows up here.
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            why = std::strerror(error);
            continue;
        }
        const int on = 1;
        // Without this, Nagle's algorithm could hold back small packets while earlier ones are
        // unacknowledged, which would delay live media.
        setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return socket;
    }
    return FileDescriptor();
}

/// The handshake, with the certificate held to the relay's name or address; none, and why, when it fails.
TlsSession Handshake(int socket, const IceUrl& relay, int stop, std::string& why)
{
    TlsSession tls(SSL_new(ClientContext()), SSL_free);
    SSL_set_fd(tls.get(), socket);
    // A numeric host is matched against the certificate's IP addresses and sent without SNI, which
    // carries only DNS names.
    if (IsNumericAddress(relay.Host))
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls.get()), relay.Host.c_str());
    else {
        // SNI lets a relay with several names choose its certificate; the next call is the one
        // that makes OpenSSL check the name.
        SSL_set_tlsext_host_name(tls.get(), relay.Host.c_str());
        SSL_set1_host(tls.get(), relay.Host.c_str());
    }
    // One deadline covers the whole handshake, however many round trips it takes: after 1200 ms,
    // the next wait may last 3800 ms at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ConnectLimitMs);
    for (;;) {
        // `SSL_get_error` also looks at the thread's error queue, so an entry left from an earlier
        // call would be taken for this one's failure.
        ERR_clear_error();
        const int result = SSL_connect(tls.get());
        if (result == 1)
            return tls;
        const int error = SSL_get_error(tls.get(), result);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if ((error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) && left.count() > 0 &&
            WaitFor(socket, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, stop, static_cast<int>(left.count())))
            continue;
        // The certificate is asked about first because its refusal otherwise appears as a general
        // TLS error. A wait cut short, by the deadline or by the tunnel's closing, still has a
        // WANT error and falls to the second case.
        if (const long verdict = SSL_get_verify_result(tls.get()); verdict != X509_V_OK)
            why = DescribeRefusal(CertificateProblemOf(verdict));
        else if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            why = "its TLS handshake did not finish";
        else if (const auto code = ERR_get_error())
            why = fmt::format("its TLS handshake failed: {}", ERR_reason_error_string(code));
        else
            why = "it closed the connection during the TLS handshake";
        return TlsSession(nullptr, SSL_free);
    }
}

/// The relay's end of one connection, plain or TLS, on a socket that does not block.
struct RelayEnd {
    // Both handles are borrowed from `Carry`, which keeps them open for as long as this is used. A
    // null `Tls` means a plain connection.
    int Socket;
    SSL* Tls;
    int Stop;

    /// What it has for us: a count, 0 at its end (and why it ended in `ended`), -1 when there is nothing yet.
    long Read(unsigned char* buffer, std::size_t size, std::string& ended) const
    {
        if (!Tls) {
            const auto got = recv(Socket, buffer, size, 0);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return -1;
            if (got <= 0)
                ended = got < 0 ? std::strerror(errno) : "it closed the connection";
            // An error and an orderly end both become 0, as `ended` already tells them apart.
            return std::max<long>(got, 0);
        }
        ERR_clear_error();
        const int got = SSL_read(Tls, buffer, static_cast<int>(size));
        if (got > 0)
            return got;
        const int error = SSL_get_error(Tls, got);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            return -1;
        const auto code = ERR_peek_error();
        // OpenSSL 3 reports a connection closed without a close_notify as an SSL error with this
        // reason; it is described as a plain close, not as a TLS failure.
        if (error == SSL_ERROR_SSL && ERR_GET_REASON(code) != SSL_R_UNEXPECTED_EOF_WHILE_READING)
            ended = fmt::format("its TLS failed: {}", ERR_reason_error_string(code));
        else if (error == SSL_ERROR_SYSCALL && errno != 0)
            ended = std::strerror(errno);
        else
            ended = "it closed the connection";
        return 0;
    }

    // OpenSSL may have decrypted more than the last read took. Those bytes have left the socket,
    // so poll would not announce them.
    bool Pending() const { return Tls && SSL_pending(Tls) > 0; }

    // Blocks the carrier until all the bytes are taken, and gives false on an error or when the
    // tunnel closes. After a partial write it goes on from the first unsent byte.
    bool WriteAll(const unsigned char* data, std::size_t size) const
    {
        while (size > 0) {
            short waitFor = POLLOUT;
            if (Tls) {
                ERR_clear_error();
                const int sent = SSL_write(Tls, data, static_cast<int>(size));
                if (sent > 0) {
                    data += sent;
                    size -= static_cast<std::size_t>(sent);
                    continue;
                }
                const int error = SSL_get_error(Tls, sent);
                if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
                    return false;
                // TLS may need to read before it can write, so the wait follows what OpenSSL asked
                // for. `data` and `size` stay unchanged until the retry, as `SSL_write` requires.
                waitFor = error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
            } else {
                const auto sent = send(Socket, data, size, MSG_NOSIGNAL);
                if (sent > 0) {
                    data += sent;
                    size -= static_cast<std::size_t>(sent);
                    continue;
                }
                if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    return false;
            }
            if (!WaitFor(Socket, waitFor, Stop))
                return false;
        }
        return true;
    }
};

// For the agent's socket, which is accepted as a blocking one, so there is no EAGAIN to wait out.
// MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the process.
bool SendAll(int socket, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const auto sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

RelayTunnel::RelayTunnel(IceUrl relay, bool ipv6, std::function<void(const Outcome&)> report,
                         NameLookup::Resolver resolver)
    : _relay(std::move(relay)),
      _report(std::move(report)),
      _resolver(std::move(resolver)),
      _loopback(ipv6 ? "::1" : "127.0.0.1")
{
    // The pipe comes first, since every wait of the tunnel's threads watches its read end.
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        throw RtcError("the relay's tunnel could not be made");
    _stopRead = FileDescriptor(pipe[0]);
    _stopWrite = FileDescriptor(pipe[1]);

    // The port is left at zero in the address below, so the kernel picks a free one and several
    // tunnels can exist side by side.
    _listener = FileDescriptor(socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    }
    // `getsockname` overwrites `address` with the bound one, and that is where the chosen port is
    // read from.
    if (!_listener || bind(_listener.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(_listener.Get(), 16) != 0 ||
        getsockname(_listener.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw RtcError(fmt::format("the relay's tunnel could not listen on {}: {}", _loopback, std::strerror(errno)));
    _port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                       : reinterpret_cast<sockaddr_in&>(address).sin_port);
    // Started last: `Accept` uses the listener and the pipe at once, and a throw above must not
    // leave a thread running.
    _acceptor = std::thread([this] { Accept(); });
}

RelayTunnel::~RelayTunnel()
{
    const char stop = 0;
    // One byte is enough for all the threads, because none of them takes it out of the pipe.
    [[maybe_unused]] const auto written = write(_stopWrite.Get(), &stop, 1);
    // Joined before the carriers are collected, so that no new one can be added afterwards.
    _acceptor.join();
    std::vector<std::thread> carriers;
    {
        std::lock_guard lock(_lock);
        // Moved out so that the joins happen without the lock: a carrier may still need it in
        // `Tell`, and would deadlock with a join made under it.
        carriers = std::move(_carriers);
    }
    for (auto& carrier : carriers)
        carrier.join();
}

IceUrl RelayTunnel::AgentUrl() const
{
    // The agent is given plain TCP even for a secure relay, since TLS begins only on the tunnel's
    // far side.
    IceUrl agent;
    agent.Server = IceUrl::Kind::Turn;
    agent.Host = _loopback;
    agent.Port = _port;
    agent.Over = IceUrl::Transport::Tcp;
    return agent;
}

// Ends only when `WaitFor` gives false. A failed accept just goes back to waiting.
void RelayTunnel::Accept()
{
    while (WaitFor(_listener.Get(), POLLIN, _stopRead.Get())) {
        FileDescriptor agent(accept4(_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!agent)
            continue;
        std::lock_guard lock(_lock);
        // The thread takes over the agent's socket. A finished carrier stays in the list until the
        // destructor joins it.
        _carriers.emplace_back([this, agent = std::move(agent)]() mutable { Carry(std::move(agent)); });
    }
}

// Runs on a thread of its own for one agent connection. What the agent sends before the relay is
// ready waits in the loopback socket's buffer.
void RelayTunnel::Carry(FileDescriptor agent)
{
    const int stop = _stopRead.Get();
    std::string why;
    auto relay = ConnectTo(_relay, _resolver, stop, why);
    if (!relay) {
        // Closing the tunnel also makes the connection attempt fail, and that must not be reported
        // as the relay's fault.
        if (!Stopping())
            Tell(false, fmt::format("could not be reached: {}", why));
        return;
    }
    TlsSession tls(nullptr, SSL_free);
    if (_relay.Secure && !(tls = Handshake(relay.Get(), _relay, stop, why))) {
        if (!Stopping())
            Tell(false, fmt::format("could not be used: {}", why));
        return;
    }
    const int on = 1;
    setsockopt(agent.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const RelayEnd far{relay.Get(), tls.get(), stop};
    AllocationWatch watch;
    unsigned char buffer[16384];
    // Why the relay's end of the connection ended, when it was the relay's doing.
    std::string ended;
    for (;;) {
        pollfd waits[] = {{agent.Get(), POLLIN, 0}, {relay.Get(), POLLIN, 0}, {stop, POLLIN, 0}};
        // With decrypted bytes waiting, poll only looks and returns at once; an endless wait could
        // leave them lying until the relay sent more.
        if (poll(waits, 3, far.Pending() ? 0 : -1) < 0 && errno != EINTR)
            break;
        if (waits[2].revents & POLLIN)
            break;
        if (waits[0].revents) {
            const auto got = recv(agent.Get(), buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            // Shown to the watch before it is sent, so that the request is known by the time the
            // relay's answer is read.
            watch.FromAgent(buffer, static_cast<std::size_t>(got));
            // Cleared so that a failure without a system error, such as one inside TLS, is not
            // described by a stale errno.
            errno = 0;
            if (!far.WriteAll(buffer, static_cast<std::size_t>(got))) {
                ended = errno != 0 ? std::strerror(errno) : "it closed the connection";
                break;
            }
        }
        if (waits[1].revents || far.Pending()) {
            const auto got = far.Read(buffer, sizeof buffer, ended);
            if (got == 0)
                break;
            // Readable need not mean data: part of a TLS record gives nothing to pass on yet.
            if (got < 0)
                continue;
            // One read can hold several answers, or none. The bytes go on to the agent unchanged
            // whatever the verdict.
            for (const auto& verdict : watch.FromRelay(buffer, static_cast<std::size_t>(got))) {
                if (verdict.Allocated)
                    ++_allocations;
                if (verdict.About == AllocationWatch::Verdict::On::Permission)
                    Tell(false, fmt::format("refused to relay to the far end: {}", verdict.Refusal));
                else
                    Tell(verdict.Allocated, verdict.Allocated
                                                ? "gave a relayed address"
                                                : fmt::format("refused the allocation: {}", verdict.Refusal));
            }
            if (!SendAll(agent.Get(), buffer, static_cast<std::size_t>(got)))
                break;
        }
    }
    // Sends the close_notify without waiting for the relay's own.
    if (tls)
        SSL_shutdown(tls.get());
    // While the call goes on, the agent's allocation and everything relayed through it ends here.
    if (!ended.empty() && !Stopping())
        Tell(false, fmt::format("dropped the connection: {}", ended));
}

bool RelayTunnel::Stopping() const
{
    pollfd stop{_stopRead.Get(), POLLIN, 0};
    // A look without waiting; the byte stays in the pipe, so once true this remains true.
    return poll(&stop, 1, 0) > 0;
}

// The text alone is the key: three connections refused with the same words make one report. The
// callback runs after the lock is released, so a slow one holds up no other carrier, but two
// carriers may be in it at the same time.
void RelayTunnel::Tell(bool usable, std::string what)
{
    {
        std::lock_guard lock(_lock);
        if (!_told.insert(what).second)
            return;
    }
    _report(Outcome{usable, std::move(what)});
}

} // namespace ViviruZI::Engine
