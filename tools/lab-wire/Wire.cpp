/*
 * Joins two network interfaces as a cable would, while losing, delaying or reordering what
 * crosses. Run is the one loop: it waits for frames, for the next held frame to fall due or for a
 * command on standard input. Receive decides a frame's fate and queues it with its time of
 * leaving, and SendDue sends what is due out of the other end. Commands change the conditions
 * between turns of the same loop, so these methods share their state without locks.
 */
#include "Wire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace ViviruZI::NetworkLab {
namespace {

/// Frames that arrive together are taken this many at a time from each end.
constexpr int ReceiveBatch = 64;
constexpr std::size_t LargestFrame = 65536;

int OpenEnd(const std::string& name)
{
    const unsigned index = if_nametoindex(name.c_str());
    // Interface indexes start at 1; 0 means that the name is unknown.
    if (index == 0)
        throw std::runtime_error(fmt::format("there is no interface {}", name));
    // ETH_P_ALL takes frames of every protocol, and SOCK_RAW keeps their Ethernet headers, so they
    // can be sent on unchanged. Receive relies on the socket not blocking, to stop when it is
    // empty.
    const int end = socket(AF_PACKET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_ALL));
    if (end < 0)
        throw std::runtime_error(fmt::format("no packet socket for {}: {}", name, std::strerror(errno)));
    // What we send ourselves must not come back to us as if it had arrived.
    const int one = 1;
    setsockopt(end, SOL_PACKET, PACKET_IGNORE_OUTGOING, &one, sizeof one);
    // 4 << 20 is 4 MiB, asked for in each direction so that bursts can wait in the kernel between
    // two turns of the loop.
    const int buffer = 4 << 20;
    setsockopt(end, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(end, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_protocol = htons(ETH_P_ALL);
    // Binding to the index ties the socket to this interface, which also lets send do without an
    // address.
    address.sll_ifindex = static_cast<int>(index);
    if (bind(end, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(end);
        throw std::runtime_error(fmt::format("cannot bind to {}: {}", name, std::strerror(errno)));
    }
    return end;
}

} // namespace

Wire::Wire(const std::string& a, const std::string& b, std::uint32_t seed) : _chance(seed)
{
    _sockets[0] = OpenEnd(a);
    try {
        _sockets[1] = OpenEnd(b);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the first socket has to be closed
        // here.
        close(_sockets[0]);
        throw;
    }
}

Wire::~Wire()
{
    for (int end : _sockets)
        close(end);
}

void Wire::Run()
{
    // Places 0 and 1 match _sockets and _directions, so the same index serves all three.
    std::array<pollfd, 3> waits{{{_sockets[0], POLLIN, 0}, {_sockets[1], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
    for (;;) {
        if (poll(waits.data(), waits.size(), MillisecondsToNext()) < 0 && errno != EINTR)
            throw std::runtime_error(fmt::format("poll: {}", std::strerror(errno)));
        for (int from = 0; from < 2; ++from)
            if (waits[from].revents & POLLIN)
                Receive(from);
        // Runs after each wait, whatever ended it. Coming after Receive, it sends a frame without
        // delay in the turn that took it in.
        SendDue();
        // A closed input may be reported as a hang-up alone; Command then reads its end and the
        // run stops.
        if ((waits[2].revents & (POLLIN | POLLHUP)) && !Command())
            return;
    }
}

void Wire::Receive(int from)
{
    auto& direction = _directions[from];
    // The limit keeps a busy end from starving the other end and the commands. What is left makes
    // the next poll return at once.
    for (int taken = 0; taken < ReceiveBatch; ++taken) {
        std::vector<char> frame(LargestFrame);
        sockaddr_ll source{};
        socklen_t length = sizeof source;
        const auto size =
            recvfrom(_sockets[from], frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&source), &length);
        // Usually this only means that no frame is waiting any more.
        if (size < 0)
            return;
        if (source.sll_pkttype == PACKET_OUTGOING)
            continue;
        frame.resize(static_cast<std::size_t>(size));
        const auto now = Clock::now();
        auto& set = direction.Set;
        const bool dropped = set.Drops(frame);
        // Counted down before the other tests, so a frame that matches during a blackout uses up
        // the rule as well. No random number is drawn for a dropped or blacked-out frame, which
        // matters when a seeded run is to be repeated.
        if (dropped)
            --set.DropCount;
        if (now < _darkUntil || dropped ||
            (set.Loss > 0 && std::uniform_real_distribution<double>(0, 1)(_chance) < set.Loss)) {
            ++direction.Lost;
            continue;
        }
        double delay = set.DelayMs;
        // A delay of 100 with a jitter of 80 gives 20 to 180 ms. When the jitter is larger than
        // the delay the sum can be negative, and is raised to 0 below.
        if (set.JitterMs > 0)
            delay += std::uniform_real_distribution<double>(-set.JitterMs, set.JitterMs)(_chance);
        // Counting in microseconds keeps fractions of a millisecond: 0.5 becomes 500.
        auto leaves = now + std::chrono::microseconds(static_cast<std::int64_t>(std::max(0.0, delay) * 1000));
        // If one frame leaves at 150 ms and the next would leave at 60, the second is held until
        // 150 too.
        if (set.KeepOrder)
            leaves = std::max(leaves, direction.LastLeaves);
        direction.LastLeaves = leaves;
        direction.Queue.push({leaves, _order++, std::move(frame)});
    }
}

void Wire::SendDue()
{
    // Taken once for both directions, so a frame that falls due during the sending waits for the
    // next turn and the loop comes to an end.
    const auto now = Clock::now();
    for (int from = 0; from < 2; ++from) {
        auto& queue = _directions[from].Queue;
        while (!queue.empty() && queue.top().Leaves <= now) {
            auto& direction = _directions[from];
            const auto& held = queue.top();
            // A frame that the other side has no room for is lost, as on a full link.
            if (send(_sockets[1 - from], held.Frame.data(), held.Frame.size(), MSG_DONTWAIT) ==
                static_cast<ssize_t>(held.Frame.size())) {
                ++direction.Passed;
                // Behind one that came in after it.
                if (held.Order < direction.LatestSent)
                    ++direction.Reordered;
                // Keeps the highest order sent this way. If 5, 7 and 6 leave in turn, 6 is below 7
                // and counts as reordered, while the mark stays at 7.
                direction.LatestSent = std::max(direction.LatestSent, held.Order);
            } else {
                ++direction.Lost;
            }
            // Only now, since held refers to the queue's top element.
            queue.pop();
        }
    }
}

int Wire::MillisecondsToNext() const
{
    // With nothing held, -1 lets poll sleep until a frame or a command comes.
    int wait = -1;
    const auto now = Clock::now();
    for (const auto& direction : _directions)
        if (!direction.Queue.empty()) {
            // Rounded up, because 0.3 ms cut down to 0 would make the loop spin until the frame
            // was due.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(direction.Queue.top().Leaves - now).count();
            // An overdue frame gives 0. A wait beyond a second is cut to 1000, and the loop then
            // simply asks again.
            const int clamped = static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000));
            wait = wait < 0 ? clamped : std::min(wait, clamped);
        }
    return wait;
}

bool Wire::Command()
{
    char buffer[4096];
    const auto count = read(STDIN_FILENO, buffer, sizeof buffer);
    // An interrupted or empty read is no end of input; a count of 0 is, and stops the run.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (count <= 0)
        return false;
    // A read may end in the middle of a line, so the rest stays in _input until its newline
    // arrives. One read may also bring several lines, each answered in turn.
    _input.append(buffer, static_cast<std::size_t>(count));
    for (auto end = _input.find('\n'); end != std::string::npos; end = _input.find('\n')) {
        const auto answer = Answer(_input.substr(0, end)) + "\n";
        _input.erase(0, end + 1);
        if (write(STDOUT_FILENO, answer.data(), answer.size()) < 0)
            return false;
    }
    return true;
}

std::string Wire::CountsOf(const Direction& direction)
{
    return fmt::format(R"({{"passed": {}, "lost": {}, "reordered": {}}})", direction.Passed, direction.Lost,
                       direction.Reordered);
}

std::string Wire::Answer(const std::string& line)
{
    const auto space = line.find(' ');
    const auto verb = line.substr(0, space);
    const auto rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (verb == "set") {
        // "set a>b loss=0.1" gives the way "a>b" and the words "loss=0.1". Without words nothing
        // changes and the answer is still "ok".
        const auto way = rest.substr(0, rest.find(' '));
        const auto words = rest.find(' ') == std::string::npos ? std::string() : rest.substr(rest.find(' ') + 1);
        std::vector<int> directions;
        if (way == "a>b" || way == "both")
            directions.push_back(0);
        if (way == "b>a" || way == "both")
            directions.push_back(1);
        if (directions.empty())
            return fmt::format("error: no direction {}", way);
        // Whether the words can be read depends on the words alone, so with "both" a bad one is
        // refused at the first direction and neither changes.
        for (int direction : directions)
            if (const auto unread = _directions[direction].Set.Read(words))
                return fmt::format("error: cannot read {}", *unread);
        return "ok";
    }
    if (verb == "blackout") {
        int milliseconds = 0;
        try {
            // stoi reads the leading number and ignores what follows, so "500ms" is taken as 500.
            milliseconds = std::stoi(rest);
        } catch (const std::exception&) {
            return "error: blackout takes milliseconds";
        }
        // Replaces any blackout still running, so "blackout 0" ends one early. Frames already
        // queued are still sent; only those arriving in the dark are lost.
        _darkUntil = Clock::now() + std::chrono::milliseconds(milliseconds);
        return "ok";
    }
    if (verb == "counts")
        return fmt::format(R"({{"a>b": {}, "b>a": {}}})", CountsOf(_directions[0]), CountsOf(_directions[1]));
    return fmt::format("error: no command {}", verb);
}

} // namespace ViviruZI::NetworkLab
