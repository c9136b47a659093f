/*
 * Passes a link between two processes of one user over a local socket named after the user and the
 * data root. The constructor listens and starts a timer; each `Poll` accepts new senders, reads
 * what has arrived and gives the links to the callback on the main loop. `HandOver` is the sending
 * end and needs no object.
 */
#include "Script/Launch/LinkChannel.h"

#include "Core/Async/MainLoop.h"

#include <fmt/format.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ViviruZI::Script {

namespace {

constexpr Duration PollInterval = 200ms;

/// A name in the abstract namespace, which leaves no file behind after a crash.
struct Address {
    explicit Address(const std::filesystem::path& dataRoot)
    {
        // The first byte of `sun_path` stays zero, which makes the name abstract. Both ends pass
        // the same address size, as the zeros after the name count as part of it.
        fmt::format_to(Name.sun_path + 1, "nuvaro-player/{}/{:x}", getuid(), hash_value(dataRoot));
    }

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Name); }

    sockaddr_un Name{.sun_family = AF_UNIX, .sun_path = {}};
};

FileDescriptor NewSocket()
{
    return FileDescriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

bool PeerIsOurUser(const FileDescriptor& connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

} // namespace

LinkChannel::LinkChannel(const std::filesystem::path& dataRoot, std::function<void(const std::string&)> onLink)
    : _listener(NewSocket()), _onLink(std::move(onLink))
{
    if (bind(_listener.Get(), Address(dataRoot).Get(), sizeof(sockaddr_un)) == 0 && listen(_listener.Get(), 8) == 0)
        _nextPoll = MainLoop::Current().After(PollInterval, [this] { Poll(); });
}

bool LinkChannel::HandOver(const std::filesystem::path& dataRoot, const std::string& link)
{
    const FileDescriptor connection = NewSocket();
    // Connecting needs only a place in the listener's queue, so true means that the link was sent,
    // not that it has been acted on.
    return connect(connection.Get(), Address(dataRoot).Get(), sizeof(sockaddr_un)) == 0 && PeerIsOurUser(connection) &&
           send(connection.Get(), link.data(), link.size(), MSG_NOSIGNAL) > 0;
}

void LinkChannel::Poll()
{
    _nextPoll = MainLoop::Current().After(PollInterval, [this] { Poll(); });
    while (FileDescriptor sender{accept4(_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC)})
        if (PeerIsOurUser(sender))
            _senders.push_back(std::move(sender));

    // Swaps the list out first, because senders with nothing to read yet go back into it during
    // the loop. An empty read means that the sender closed, and it is dropped.
    for (FileDescriptor& sender : std::exchange(_senders, {})) {
        const auto link = sender.ReadAvailable();
        if (!link)
            _senders.push_back(std::move(sender));
        else if (!link->empty())
            _onLink(*link);
    }
}

} // namespace ViviruZI::Script
