#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Engine/Rtc/DataChannel.h"
#include "Engine/Rtc/Description/AnswerTerms.h"
#include "Engine/Rtc/Description/MediaTracks.h"
#include "Engine/Rtc/RtcTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// One WebRTC peer connection: Opus sound, VP8 pictures and data channels over ICE and DTLS, with the far end's
/// certificate held against the fingerprints of its description. The stack runs on threads
/// of its own; every event and every completion comes on the main thread of the loop that made the connection.
///
/// Own it by `shared_ptr`. `Close` ends it without waiting, and so does the destructor.
class PeerConnection : public std::enable_shared_from_this<PeerConnection> {
public:
    /// Throws `RtcError` when the stack lacks a part it needs.
    static std::shared_ptr<PeerConnection> Create(const std::vector<IceServer>& iceServers);
    /// The same on any thread, for the main thread that `mainThread` posts to: making the stack's elements and its
    /// agent takes a while, and the stack's first start much longer. Whatever the connection raises comes there.
    static std::shared_ptr<PeerConnection> Create(const std::vector<IceServer>& iceServers,
                                                  MainLoop::Poster mainThread);

    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;
    ~PeerConnection();

    Event<IceCandidate> LocalCandidate;
    Event<PeerState> StateChanged;
    /// A track of the far end.
    Event<std::shared_ptr<RemoteTrack>> TrackAdded;
    /// A channel that the far end opened.
    Event<std::shared_ptr<DataChannel>> ChannelAdded;
    /// The far end's DTLS certificate matches no fingerprint of its session description, and the handshake was
    /// failed before anything went either way: why, for the log.
    Event<std::string> CertificateRefused;
    /// The far end ended its side of the connection, its DTLS session or its SCTP association, while this side still
    /// held it; raised once, with what it ended. A far end that closes in good order resets its channels' streams
    /// first, which closes them (`DataChannel::Closed`); one that aborts does neither.
    Event<std::string> FarEndLeft;
    /// A part of the stack failed, and the connection carries nothing more of what it did: which part and why
    /// ("sctpenc0: Could not write to resource."). Raised once; not for what follows from the far end's leaving, a
    /// refused certificate or the connection's close.
    Event<std::string> Broke;
    /// The far end's reports have shown nothing of our voice arriving for a while although we send it, and its own
    /// media and reports still reach us: the path carries one way, and moving the media did not mend it. Raised once,
    /// with the path ("10.77.1.2:40312 to 10.77.2.2:51200").
    Event<std::string> OneWay;

    /// The MIME types of the video codecs that this stack can receive, in its own order ("video/VP8" first).
    static std::vector<std::string> VideoReceiveCodecs();

    std::shared_ptr<DataChannel> CreateDataChannel(const std::string& label, bool ordered);
    /// A track that sends and receives sound: the far end's arrives on it. The answering side names the media line
    /// of the offer that it fills, once the offer is applied.
    std::shared_ptr<AudioSender> AddAudioTrack(std::optional<int> mediaLine = std::nullopt);
    /// A track that only sends pictures.
    std::shared_ptr<VideoSender> AddVideoTrack(std::optional<int> mediaLine = std::nullopt);
    /// A transceiver that only receives pictures, with its codecs in the order given (MIME types of
    /// `VideoReceiveCodecs`); an empty list keeps the stack's order.
    void AddVideoReceiver(const std::vector<std::string>& codecs = {});

    /// Each throws `RtcError` with the stack's message.
    Task<std::string> CreateOffer();
    Task<std::string> CreateAnswer();
    Task<> SetLocalDescription(SdpType type, std::string sdp);
    Task<> SetRemoteDescription(SdpType type, std::string sdp);
    /// What an answer to the offer set as the local description lets the call carry. Applying the answer holds the
    /// connection to it: the far end's packets that belong to nothing accepted are dropped.
    AnswerTerms TermsOf(std::string_view answer) const;
    /// Throws `RtcError` for a candidate that the stack cannot place.
    void AddRemoteCandidate(const IceCandidate& candidate);

    Task<std::vector<InboundRtpStats>> InboundStats();

    /// The ICE servers that could not be used, and why ("the TURN relay turns:relay.example refused the allocation:
    /// 401 Unauthorized"), as far as they are known yet: each was logged when it was found. For a call that fails to
    /// connect, the likely cause.
    std::vector<std::string> IceProblems() const;

    PeerState State() const { return _state; }
    /// The datagrams that have come in over ICE so far, whatever they carry (media, their reports, DTLS, SCTP): what
    /// a far end that is still there keeps adding to. Connectivity checks are not among them.
    std::uint64_t PacketsReceived() const;

    /// Closes the data channels and the DTLS session in good order, so that the far end learns of it at once, then
    /// takes the connection down; returns at once.
    void Close();

    /// Until every connection closed so far is wholly taken down. The engine waits for it before it ends.
    static void WaitForTeardowns();

    struct Native;

private:
    PeerConnection() = default;
    Task<> ApplyAnswer(std::string sdp);

    std::shared_ptr<Native> _native;
    PeerState _state = PeerState::New;
};

} // namespace ViviruZI::Engine
