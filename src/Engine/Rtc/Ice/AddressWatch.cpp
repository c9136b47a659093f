#include "Engine/Rtc/Ice/AddressWatch.h"

#include "Engine/Rtc/RtcTypes.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace ViviruZI::Engine {

AddressWatch::AddressWatch(std::function<void()> changed) : _changed(std::move(changed))
{
    _socket = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (_socket < 0)
        throw RtcError(std::string("no routing socket to watch the device's addresses: ") + std::strerror(errno));
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    _stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (bind(_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || _stop < 0) {
        const std::string reason = std::strerror(errno);
        close(_socket);
        if (_stop >= 0)
            close(_stop);
        throw RtcError("the routing socket would not announce address changes: " + reason);
    }
    _thread = std::thread([this] { Run(); });
}

AddressWatch::~AddressWatch()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_stop, &one, sizeof one);
    _thread.join();
    close(_socket);
    close(_stop);
}

void AddressWatch::Run()
{
    std::array<pollfd, 2> watched{{{_socket, POLLIN, 0}, {_stop, POLLIN, 0}}};
    bool pending = false;
    while (true) {
        // Once something has changed, the watch waits only for the calm that ends the burst.
        const int ready = poll(watched.data(), watched.size(), pending ? CalmMilliseconds : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (watched[1].revents & POLLIN))
            return;
        if (ready == 0) {
            pending = false;
            _changed();
            continue;
        }
        // What each message says does not matter: the listener looks at the addresses as they now are. A socket whose
        // buffer overran has lost some of them, which is a change all the same.
        alignas(nlmsghdr) std::array<char, 8192> buffer{};
        while (recv(_socket, buffer.data(), buffer.size(), 0) > 0 || errno == ENOBUFS)
            pending = true;
    }
}

} // namespace ViviruZI::Engine
