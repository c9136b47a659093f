#include "Core/Support/NetworkLab.h"

#include "Core/Files/Assets.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace ViviruZI::Testing {
namespace {

/// Every lab's namespaces start so, then the process's id: what a test that died left behind is found by it.
constexpr std::string_view Mark = "nuvlab";
/// Interfaces are named inside their namespaces, so every lab uses the same names.
constexpr const char* NearLink = "eth0";
constexpr const char* WireNear = "near";
constexpr const char* WireRouter = "router";
constexpr const char* RouterNear = "near";
constexpr const char* RouterFar = "far";
constexpr const char* FarLink = "eth0";
/// Where near's sockets get their ports behind the masquerade.
constexpr std::pair<int, int> NearPorts{20000, 40000};

std::filesystem::path WireProgram()
{
    return ProgramDirectory() / "nuvaro-lab-wire";
}

void Run(const std::string& space, const std::vector<std::string>& command)
{
    LabProcess::Run(space, command);
}

/// Namespaces of labs whose process has gone: a test that was killed had no chance to remove its own.
void RemoveOrphans()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", ignored)) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with(Mark))
            continue;
        const auto owner = std::atoi(name.c_str() + Mark.size());
        if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        try {
            LabProcess::Run("", {"ip", "netns", "delete", name});
        } catch (const std::exception&) {
            // Labs of other test processes look for orphans too, and one of them may have removed it first.
            if (std::filesystem::exists(entry.path()))
                throw;
        }
    }
}

/// Whether a child of ours can have a network namespace of its own.
bool CanMakeNamespaces()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(unshare(CLONE_NEWNET) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string WireDirection(std::string_view direction)
{
    if (direction == "up")
        return "a>b";
    if (direction == "down")
        return "b>a";
    if (direction == "both")
        return "both";
    throw std::invalid_argument(fmt::format("no direction {}: up, down or both", direction));
}

} // namespace

std::optional<std::string> NetworkLab::Unavailable()
{
    if (geteuid() != 0)
        return "the network lab makes network namespaces, which needs root";
    for (const char* tool : {"ip", "ethtool", "tc", "nft"})
        if (!Has(tool))
            return fmt::format("the network lab needs {}: scripts/setup --tests installs it", tool);
    if (!std::filesystem::exists(WireProgram()))
        return "nuvaro-lab-wire is not built";
    if (!CanMakeNamespaces())
        return "network namespaces cannot be made here, root or not (a container without the right to)";
    return std::nullopt;
}

bool NetworkLab::Has(const char* tool)
{
    return std::system(fmt::format("command -v {} >/dev/null 2>&1", tool).c_str()) == 0;
}

NetworkLab::NetworkLab(Options options) : _options(options)
{
    static std::atomic<int> made = 0;
    _prefix = fmt::format("{}{}x{}-", Mark, getpid(), made++);
    _near = _prefix + "near";
    _wireSpace = _prefix + "wire";
    _router = _prefix + "router";
    _far = _prefix + "far";
    _logs = (std::filesystem::temp_directory_path() / (_prefix + "logs")).string();
    std::filesystem::create_directories(_logs);
    RemoveOrphans();
    try {
        Build(options);
    } catch (...) {
        Remove();
        throw;
    }
}

NetworkLab::~NetworkLab()
{
    Remove();
}

void NetworkLab::Build(const Options& options)
{
    for (const auto& space : {_near, _wireSpace, _router, _far}) {
        Run("", {"ip", "netns", "add", space});
        Run(space, {"ip", "link", "set", "lo", "up"});
        // Addresses are usable at once, link-local ones too: a test need not wait out duplicate detection.
        Run(space, {"sysctl", "-qw", "net.ipv6.conf.default.accept_dad=0"});
    }
    Run("",
        {"ip", "link", "add", NearLink, "netns", _near, "type", "veth", "peer", "name", WireNear, "netns", _wireSpace});
    Run("", {"ip", "link", "add", WireRouter, "netns", _wireSpace, "type", "veth", "peer", "name", RouterNear, "netns",
             _router});
    Run("", {"ip", "link", "add", RouterFar, "netns", _router, "type", "veth", "peer", "name", FarLink, "netns", _far});

    // The wire speaks no protocol of its own: it only hands frames on.
    for (const char* link : {WireNear, WireRouter}) {
        Run(_wireSpace, {"sysctl", "-qw", fmt::format("net.ipv6.conf.{}.disable_ipv6=1", link)});
        Run(_wireSpace, {"ip", "link", "set", link, "up"});
    }
    // What enters the wire must carry whole checksums and no frame above the link's size, since it is read off a
    // packet socket and written to another.
    Run(_near, {"ethtool", "-K", NearLink, "tx", "off", "gso", "off"});
    Run(_router, {"ethtool", "-K", RouterNear, "tx", "off", "gso", "off"});

    const bool four = options.Families != Family::Ipv6;
    const bool six = options.Families != Family::Ipv4;
    const auto address = [&](const std::string& space, const char* link, const char* v4, const char* v6) {
        if (four)
            Run(space, {"ip", "address", "add", fmt::format("{}/24", v4), "dev", link});
        if (six)
            Run(space, {"ip", "-6", "address", "add", fmt::format("{}/64", v6), "dev", link, "nodad"});
        else
            Run(space, {"sysctl", "-qw", fmt::format("net.ipv6.conf.{}.disable_ipv6=1", link)});
        Run(space, {"ip", "link", "set", link, "up"});
    };
    address(_near, NearLink, NearAddress, NearAddress6);
    address(_router, RouterNear, RouterNearAddress, RouterNearAddress6);
    address(_router, RouterFar, RouterFarAddress, RouterFarAddress6);
    address(_far, FarLink, FarAddress, FarAddress6);
    if (four) {
        Run(_near, {"ip", "route", "add", "default", "via", RouterNearAddress});
        Run(_far, {"ip", "route", "add", "default", "via", RouterFarAddress});
    }
    if (six) {
        Run(_near, {"ip", "-6", "route", "add", "default", "via", RouterNearAddress6});
        Run(_far, {"ip", "-6", "route", "add", "default", "via", RouterFarAddress6});
    }

    const bool routes = options.Between != Route::None;
    Run(_router, {"sysctl", "-qw", fmt::format("net.ipv4.ip_forward={}", routes ? 1 : 0)});
    Run(_router, {"sysctl", "-qw", fmt::format("net.ipv6.conf.all.forwarding={}", routes ? 1 : 0)});
    if (options.Between == Route::Masquerade) {
        // Near's traffic leaves with the router's address, and nothing from far gets in that near did not start.
        Run(_router, {"nft", "add", "table", "inet", "lab"});
        Run(_router, {"nft", "add", "chain", "inet", "lab", "out", "{ type nat hook postrouting priority 100; }"});
        Run(_router, {"nft", "add", "rule", "inet", "lab", "out", "oifname", RouterFar, "masquerade"});
        Run(_router, {"nft", "add", "chain", "inet", "lab", "in", "{ type filter hook forward priority 0; }"});
        Run(_router, {"nft", "add", "rule", "inet", "lab", "in", "iifname", RouterFar, "ct", "state", "new", "drop"});
        // What near sends to the router's far address comes from there too, as from anywhere beyond: a STUN server
        // on it sees the address that far would.
        Run(_router, {"nft", "add", "chain", "inet", "lab", "local", "{ type nat hook input priority 100; }"});
        Run(_router, {"nft", "add", "rule", "inet", "lab", "local", "iifname", RouterNear, "ip", "daddr",
                      RouterFarAddress, "snat", "ip", "to", RouterFarAddress});
        // Near's ports, and the router's that stand for them, take nothing from far that near did not ask for. It is
        // turned away before the router keeps track of it, which would otherwise hold the port, so that near's own
        // traffic from it later left from another.
        Run(_near,
            {"sysctl", "-qw", fmt::format("net.ipv4.ip_local_port_range={} {}", NearPorts.first, NearPorts.second)});
        Run(_router,
            {"nft", "add", "chain", "inet", "lab", "unasked", "{ type filter hook prerouting priority -150; }"});
        Run(_router,
            {"nft", "add", "rule", "inet", "lab", "unasked", "iifname", RouterFar, "ip", "daddr", RouterFarAddress,
             "udp", "dport", fmt::format("{}-{}", NearPorts.first, NearPorts.second), "ct", "state", "new", "drop"});
    }
    if (options.FarFirewall) {
        Run(_far, {"nft", "add", "table", "inet", "lab"});
        Run(_far, {"nft", "add", "chain", "inet", "lab", "in", "{ type filter hook input priority 0; }"});
        Run(_far, {"nft", "add", "rule", "inet", "lab", "in", "iifname", FarLink, "udp", "dport", "!=", "3478", "ct",
                   "state", "new", "drop"});
    }

    _wire = std::make_unique<LabProcess>(
        _wireSpace,
        std::vector<std::string>{WireProgram().string(), WireNear, WireRouter, std::to_string(options.Seed)},
        LogPath("wire"));
    if (const auto said = _wire->ReadLine(); said != "ready")
        throw std::runtime_error("the lab's wire did not start: " + said);
}

void NetworkLab::Remove() noexcept
{
    // Its programs first, while their namespaces are still there to end in.
    _wire.reset();
    for (const auto& space : {_far, _router, _wireSpace, _near})
        try {
            if (std::filesystem::exists("/run/netns/" + space))
                Run("", {"ip", "netns", "delete", space});
        } catch (const std::exception&) {
        }
    std::error_code ignored;
    std::filesystem::remove_all(_logs, ignored);
}

std::string NetworkLab::Command(const std::string& line)
{
    _wire->Write(line);
    auto answer = _wire->ReadLine();
    if (answer.starts_with("error"))
        throw std::runtime_error(fmt::format("the wire refused `{}`: {}", line, answer));
    return answer;
}

void NetworkLab::Impair(std::string_view direction, std::string_view conditions)
{
    Command(fmt::format("set {} {}", WireDirection(direction), conditions));
}

void NetworkLab::Blackout(int milliseconds)
{
    Command(fmt::format("blackout {}", milliseconds));
}

JsonValue NetworkLab::Counts()
{
    const auto counts = JsonValue::Parse(Command("counts"));
    return JsonObject{{"up", counts["a>b"]}, {"down", counts["b>a"]}};
}

void NetworkLab::CapRate(std::string_view direction, int kilobitsPerSecond) const
{
    const auto cap = [&](const std::string& space, const char* link) {
        // A burst of a few packets and a queue of a fifth of a second, as a slow uplink has.
        Run(space, {"tc", "qdisc", "replace", "dev", link, "root", "tbf", "rate",
                    fmt::format("{}kbit", kilobitsPerSecond), "burst", "4kb", "latency", "200ms"});
    };
    if (direction == "up" || direction == "both")
        cap(_near, NearLink);
    if (direction == "down" || direction == "both")
        cap(_router, RouterNear);
}

void NetworkLab::MoveNear() const
{
    DropNear();
    const bool four = _options.Families != Family::Ipv6;
    const bool six = _options.Families != Family::Ipv4;
    if (four) {
        Run(_near, {"ip", "address", "add", fmt::format("{}/24", NearMovedAddress), "dev", NearLink});
        Run(_near, {"ip", "route", "replace", "default", "via", RouterNearAddress});
    }
    if (six) {
        Run(_near, {"ip", "-6", "address", "add", fmt::format("{}/64", NearMovedAddress6), "dev", NearLink, "nodad"});
        Run(_near, {"ip", "-6", "route", "replace", "default", "via", RouterNearAddress6});
    }
}

void NetworkLab::DropNear() const
{
    if (_options.Families != Family::Ipv6)
        Run(_near, {"ip", "-4", "address", "flush", "dev", NearLink});
    if (_options.Families != Family::Ipv4)
        Run(_near, {"ip", "-6", "address", "flush", "dev", NearLink, "scope", "global"});
}

void NetworkLab::ReturnNear() const
{
    if (_options.Families != Family::Ipv6) {
        Run(_near, {"ip", "address", "add", fmt::format("{}/24", NearAddress), "dev", NearLink});
        Run(_near, {"ip", "route", "replace", "default", "via", RouterNearAddress});
    }
    if (_options.Families != Family::Ipv4) {
        Run(_near, {"ip", "-6", "address", "add", fmt::format("{}/64", NearAddress6), "dev", NearLink, "nodad"});
        Run(_near, {"ip", "-6", "route", "replace", "default", "via", RouterNearAddress6});
    }
}

void NetworkLab::MoveFar() const
{
    // Rewritten on the way out after the connection tracking has seen them, and on the way in before it does, far's
    // packets keep their flows: only the wire beyond sees the new address.
    const bool four = _options.Families != Family::Ipv6;
    const bool six = _options.Families != Family::Ipv4;
    if (four)
        Run(_far, {"ip", "address", "add", fmt::format("{}/24", FarMovedAddress), "dev", FarLink});
    if (six)
        Run(_far, {"ip", "-6", "address", "add", fmt::format("{}/64", FarMovedAddress6), "dev", FarLink, "nodad"});
    Run(_far, {"nft", "add", "table", "inet", "moved"});
    Run(_far, {"nft", "add", "chain", "inet", "moved", "in", "{ type filter hook prerouting priority -300; }"});
    Run(_far, {"nft", "add", "chain", "inet", "moved", "out", "{ type filter hook postrouting priority 0; }"});
    const std::pair<const char*, std::pair<const char*, const char*>> families[] = {
        {"ip", {FarAddress, FarMovedAddress}}, {"ip6", {FarAddress6, FarMovedAddress6}}};
    for (const auto& [family, addresses] : families) {
        if (std::string_view(family) == "ip" ? !four : !six)
            continue;
        const auto& [was, now] = addresses;
        Run(_far, {"nft", "add", "rule", "inet", "moved", "in", "iifname", FarLink, family, "daddr", was, "drop"});
        Run(_far, {"nft", "add", "rule", "inet", "moved", "in", "iifname", FarLink, family, "daddr", now, family,
                   "daddr", "set", was});
        Run(_far, {"nft", "add", "rule", "inet", "moved", "out", "oifname", FarLink, family, "saddr", was, family,
                   "saddr", "set", now});
    }
}

std::string NetworkLab::LogPath(std::string_view name) const
{
    return fmt::format("{}/{}.log", _logs, name);
}

NetworkLab::Inside::Inside(const std::string& space) : _before(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC))
{
    const int target = open(("/run/netns/" + space).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = target >= 0 && setns(target, CLONE_NEWNET) == 0;
    if (target >= 0)
        close(target);
    if (!entered) {
        close(_before);
        throw std::runtime_error("cannot enter the namespace " + space);
    }
}

NetworkLab::Inside::~Inside()
{
    setns(_before, CLONE_NEWNET);
    close(_before);
}

} // namespace ViviruZI::Testing
