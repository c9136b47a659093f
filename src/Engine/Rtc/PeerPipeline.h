#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/PacedQueue.h"
#include "Engine/Rtc/Certificates/CertificateFingerprints.h"
#include "Engine/Rtc/Description/AnsweredMedia.h"
#include "Engine/Rtc/Description/SectionTracks.h"
#include "Engine/Rtc/Ice/IceGathering.h"
#include "Engine/Rtc/PeerConnection.h"
#include "Engine/Rtc/Send/SendTiming.h"

#include <gst/gst.h>

#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// What the classes of Engine/Rtc hold of GStreamer. Signals arrive on the stack's threads; everything that reaches
// one of our objects is posted to the main thread and checks there that the object still lives.
namespace ViviruZI::Engine {

/// The id of the MID header extension, announced in every section of a bundle we offer.
constexpr guint MidExtensionId = 1;
constexpr const char* MidExtensionUri = "urn:ietf:params:rtp-hdrext:sdes:mid";
/// The id of the transport-wide sequence number, which the voice's packets carry so that a far end that takes it
/// gives feedback on each of them.
constexpr guint TransportSequenceExtensionId = 2;
constexpr const char* TransportSequenceExtensionUri =
    "http://www.ietf.org/id/draft-holmer-rmcat-transport-wide-cc-extensions-01";

struct PeerConnection::Native {
    MainLoop::Poster MainThread;
    std::weak_ptr<PeerConnection> Owner;
    GstElement* Pipeline = nullptr;
    GstElement* WebRtc = nullptr;
    std::atomic<bool> Closed = false;
    /// The media stream that every track we send belongs to (the first half of each track's msid).
    std::string StreamId;
    struct Sender {
        GstPad* Pad;
        GstElement* MidExtension;
    };
    std::mutex SendersLock;
    std::vector<Sender> Senders; // guarded by SendersLock
    /// The mid of each section of our own description, for the candidates that the agent gathers for it.
    std::vector<std::string> LineMids; // guarded by SendersLock
    std::mutex ChannelsLock;
    std::vector<GstWebRTCDataChannel*> Channels; // guarded by ChannelsLock
    std::mutex FingerprintsLock;
    /// Of the far end's description, once it is applied.
    std::optional<FingerprintSet> RemoteFingerprints; // guarded by FingerprintsLock
    std::atomic<bool> CertificateAccepted = false;
    std::atomic<bool> CertificateRefused = false;
    std::atomic<std::uint64_t> PacketsIn = 0;
    std::atomic<bool> FarEndLeft = false;
    std::atomic<bool> Broken = false;
    AnsweredMedia Answered;
    /// Of each voice we send, on the main thread: keeps its packets within the longest that the far end takes.
    std::vector<std::function<void(int longestMs)>> VoicePacketLimits;
    SectionTracks Tracks;
    std::unique_ptr<IceGathering> Ice;

    /// Posts to the owner, if it is still there by then.
    void Raise(std::function<void(PeerConnection&)> action) const;

    void ReportState(PeerState state) const;
    void Connect();
    /// Counts what comes in over ICE, and watches DTLS and SCTP for the far end's end (`PeerConnection::FarEndLeft`).
    void WatchForDeparture();
    void ReportFarEndLeft(std::string what);
    /// Sends our last flight of a DTLS handshake again as soon as the far end repeats the flight that it answered,
    /// rather than when the stack's timer runs out.
    void RepeatLostFlights();
    /// On the stack's thread: an error of the pipeline, raised as `PeerConnection::Broke`.
    void ReportBroken(std::string what);
    /// Drops whatever the send chains still hold: once the connection is closed no more of its media goes out.
    void StopSending();
    std::shared_ptr<AudioSender::Native> AddAudioSender(std::optional<int> line);
    std::shared_ptr<VideoSender::Native> AddVideoSender(std::optional<int> line);
    /// Once a description is set: each section's mid into its packets, from the transceiver or else from the
    /// description's own section.
    void NameSections(std::string_view description);
    /// Before our own description is set, so that the first candidate gathered for it already has it.
    void KeepLineMids(std::string_view description);
    std::optional<std::string> MidOfLine(guint line);
    /// Keeps a reference to a channel of this connection, to close it in good order at the end.
    void Keep(GstWebRTCDataChannel* channel);
    /// Puts the call's DTLS handshakes under `AcceptsCertificate`, until `StopWatchingCertificates`.
    void WatchCertificates();
    void StopWatchingCertificates();
    /// The far end's certificate is to match the fingerprints of this description of it.
    void ExpectCertificate(std::string_view sdp);
    /// On the thread of the handshake; a refusal is raised on the main thread, once.
    bool AcceptsCertificate(std::string_view pem);
    /// On a teardown thread.
    void TearDown();
    void Release();

    static std::shared_ptr<DataChannel> Wrap(GstWebRTCDataChannel* channel, MainLoop::Poster mainThread);
};

/// Installs the check of the far end's certificate in the stack, once; throws `RtcError` when the stack has no way
/// to let it refuse one.
namespace Detail {
void CheckFarEndCertificates();
}

struct DataChannel::Native {
    GstWebRTCDataChannel* Channel = nullptr;

    ~Native();
};

struct DataChannel::Link {
    /// How long a frame the main thread spends on a channel's messages at most: a far end that floods the channel
    /// gets its messages handled a frame's share at a time, and the call goes on around them.
    static constexpr Duration FrameBudget = 8ms;

    /// Its open, messages and close, in the order the stack gave them.
    std::shared_ptr<PacedQueue> Events;
    std::weak_ptr<DataChannel> Owner;

    void Raise(std::function<void(DataChannel&)> action) const;
};

struct AudioSender::Native {
    GstElement* Source = nullptr;
    std::mutex Lock;
    int Rate = 0;      // guarded by Lock
    SendTiming Timing; // guarded by Lock
    std::atomic<bool> Disposed = false;

    /// With the lock held, before a block of `count` samples is stamped: how many of its first samples to leave out.
    size_t Stamp(size_t count, int sampleRate);

    ~Native();
};

struct VideoSender::Native {
    GstElement* Source = nullptr;
    std::mutex Lock;
    int Width = 0;  // guarded by Lock
    int Height = 0; // guarded by Lock

    ~Native();
};

} // namespace ViviruZI::Engine
