#pragma once

#include "Core/Json/JsonValue.h"
#include "Core/Support/LabProcess.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::Testing {

/// A small network of namespaces for calls that must cross a real path, made when this is made and removed, with every
/// process started in it, when it goes (or when its test dies):
///
///     near ── wire ── router ── far
///
/// "near" is the trainee's device, "far" the other end; "router" routes between them (or, as `Route` says, masquerades
/// near behind its own address as a home router does, or routes nothing so that only its own services are reached: a
/// relay) and holds the services of the network. "wire" is the link from near to the router: a program of ours that
/// forwards each frame and, on command, loses, delays, reorders or stops them (this kernel has no netem). A rate cap is
/// a token bucket on the sending interface.
///
/// Addresses: near 10.77.1.2 and fd77:1::2, router 10.77.1.1 / fd77:1::1 on near's side and 10.77.2.1 / fd77:2::1 on
/// far's, far 10.77.2.2 and fd77:2::2. Each lab has namespaces of its own, so labs side by side share no name.
///
/// By hand (as root): `nuvaro-lab-wire` is in build/<preset>/bin; see docs/network-lab.md.
class NetworkLab {
public:
    enum class Route { Direct, Masquerade, None };
    enum class Family { Both, Ipv4, Ipv6 };
    struct Options {
        Route Between = Route::Direct;
        Family Families = Family::Both;
        std::uint32_t Seed = 1;
        /// Far admits only what answers what it sent itself (a stateful firewall of its own, except for a STUN server
        /// on 3478): behind the masquerade, a path between the two is then opened only from both sides at once, to
        /// the addresses that a STUN server behind the router saw.
        bool FarFirewall = false;
    };

    static constexpr const char* NearAddress = "10.77.1.2";
    static constexpr const char* NearAddress6 = "fd77:1::2";
    static constexpr const char* RouterNearAddress = "10.77.1.1";
    static constexpr const char* RouterNearAddress6 = "fd77:1::1";
    static constexpr const char* RouterFarAddress = "10.77.2.1";
    static constexpr const char* RouterFarAddress6 = "fd77:2::1";
    static constexpr const char* FarAddress = "10.77.2.2";
    static constexpr const char* FarAddress6 = "fd77:2::2";
    /// Where near goes when it moves (`MoveNear`), and where far seems to be once it has moved (`MoveFar`).
    static constexpr const char* NearMovedAddress = "10.77.1.3";
    static constexpr const char* NearMovedAddress6 = "fd77:1::3";
    static constexpr const char* FarMovedAddress = "10.77.2.3";
    static constexpr const char* FarMovedAddress6 = "fd77:2::3";

    /// Why no lab can be made here (not root, a tool missing), or nothing.
    static std::optional<std::string> Unavailable();
    /// Whether `tool` is on PATH.
    static bool Has(const char* tool);

    explicit NetworkLab(Options options);
    NetworkLab() : NetworkLab(Options{}) {}
    NetworkLab(const NetworkLab&) = delete;
    NetworkLab& operator=(const NetworkLab&) = delete;
    ~NetworkLab();

    const Options& Made() const { return _options; }
    /// The namespaces' names, for `ip netns exec`.
    const std::string& Near() const { return _near; }
    const std::string& Router() const { return _router; }
    const std::string& Far() const { return _far; }

    /// Conditions of the wire, "up" (near to far), "down" or "both" ways, in the words "loss=0.05 delay=100
    /// jitter=80 order=keep|any drop=COUNT:MINBYTES"; they hold until set again. Throws when the wire refuses them.
    void Impair(std::string_view direction, std::string_view conditions);
    /// Nothing crosses the wire for that long, from now.
    void Blackout(int milliseconds);
    /// What crossed, what was lost and what crossed behind a frame that came in after it, each way: {"up": {"passed",
    /// "lost", "reordered"}, "down": {…}}.
    JsonValue Counts();
    /// At most this rate leaves near ("up") or the router towards near ("down").
    void CapRate(std::string_view direction, int kilobitsPerSecond) const;

    /// Near leaves its network for another, as a device does that leaves Wi-Fi for a hotspot: its addresses go, and
    /// others (`NearMovedAddress`, `NearMovedAddress6`) come with new default routes, all at once.
    void MoveNear() const;
    /// Near's addresses go, and its routes with them, until `ReturnNear` gives the same ones back.
    void DropNear() const;
    void ReturnNear() const;
    /// From now on what far sends comes from another address (`FarMovedAddress`, `FarMovedAddress6`), which reaches
    /// it, and what is sent to its old one is lost: a far end that a NAT mapped anew. Its own sockets are untouched.
    void MoveFar() const;

    /// Where the lab's programs may write what they say, and keep their files: gone with the lab.
    std::string LogPath(std::string_view name) const;
    const std::string& Folder() const { return _logs; }

    /// The calling thread, and every process, thread and socket that it makes while this lives, are in the namespace
    /// `space` (near by default): a test makes this before it starts the player and what the player talks to.
    class Inside {
    public:
        explicit Inside(const NetworkLab& lab) : Inside(lab.Near()) {}
        explicit Inside(const std::string& space);
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;
        ~Inside();

    private:
        int _before = -1;
    };

private:
    void Build(const Options& options);
    void Remove() noexcept;
    std::string Command(const std::string& line);

    Options _options;
    std::string _prefix;
    std::string _near;
    std::string _wireSpace;
    std::string _router;
    std::string _far;
    std::string _logs;
    std::unique_ptr<LabProcess> _wire;
};

} // namespace ViviruZI::Testing
