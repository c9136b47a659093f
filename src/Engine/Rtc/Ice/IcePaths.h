#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ViviruZI::Engine {

class AddressWatch;

/// Keeps a connection's media on a path that works while the device's network and the far end's change under a call
/// that is up, with what one ICE session allows and no new description either way:
///
/// - When the device's addresses change (Wi-Fi left for a hotspot), each of the agent's sockets whose address has gone
///   moves to the address that now leads to the far end, keeping its port where it can, and the agent checks the far
///   end again from there under the session's own credentials. The far end learns the new address from those checks,
///   as a peer-reflexive candidate (RFC 8445 §7.2.5.3.1), and our nomination moves its media to it. The agent cannot
///   gather on a new address itself once its stream has gathered, nor take a socket away.
/// - When the far end's checks come from an address it never gave (it moved, or a NAT before it mapped it anew), the
///   agent learns it as a peer-reflexive candidate (§7.3.1.3) and checks it; the media move to it half a second later,
///   unless the far end's reports have meanwhile shown what we sent since arriving where it went. The agent alone would
///   keep them on the old pair, whose priority is higher.
///
/// Every move is logged. Signals come on the agent's thread, and the work is done there.
class IcePaths {
public:
    /// Follows the agent of `webrtc`; the address watch starts at once.
    explicit IcePaths(GstElement* webrtc);
    IcePaths(const IcePaths&) = delete;
    IcePaths& operator=(const IcePaths&) = delete;
    ~IcePaths();

    /// Our voice's packet with this sequence number has gone out; any thread.
    void OursSent(std::uint16_t sequence);
    /// The far end reports our voice's packets arriving up to this sequence number; any thread.
    void OursReached(std::uint16_t sequence);
    /// How many times the media have moved so far; any thread.
    std::uint64_t Moves() const;
    /// The pair that carries the media, as "10.77.1.2:40312 to 10.77.2.2:51200", or empty before there is one; any
    /// thread.
    std::string Path() const;

    struct State;

private:
    std::shared_ptr<State> _state;
    std::unique_ptr<AddressWatch> _watch;
};

} // namespace ViviruZI::Engine
