#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

struct IceServer {
    std::vector<std::string> Urls;
    std::string Username;
    /// Always given as a password.
    std::string Credential;
};

struct IceCandidate {
    std::string Candidate;
    std::optional<std::string> SdpMid;
    std::optional<int> SdpMLineIndex;
};

/// The states of a peer connection, in the order that they are usually passed.
enum class PeerState { New, Connecting, Connected, Disconnected, Failed, Closed };

/// "new", "connecting" and so on, as WebRTC names them.
std::string_view NameOf(PeerState state);

enum class SdpType { Offer, Answer };

/// What one incoming RTP stream has brought so far.
struct InboundRtpStats {
    /// "audio" or "video".
    std::string Kind;
    std::uint64_t BytesReceived = 0;
    std::uint64_t PacketsReceived = 0;
};

/// The WebRTC stack refused something; the message is its own.
class RtcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One of the WebRTC stack's libraries cannot be opened, or lacks a function: the installation is incomplete, and
/// every call will fail the same way.
class RtcLibraryMissing : public RtcError {
public:
    using RtcError::RtcError;
};

} // namespace ViviruZI::Engine
