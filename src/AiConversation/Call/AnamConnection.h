#pragma once

#include "AiConversation/Call/AnamEndpoint.h"
#include "AiConversation/Call/FarEndWatch.h"
#include "AiConversation/Call/IceTried.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Core/Json/JsonValue.h"
#include "Engine/Rtc/PeerConnection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::AiConversation {

class AnamSignalling;

/// A message of the signalling socket that is not the negotiation's own: the service's notices, and whatever else it
/// sends there.
struct SignallingNotice {
    /// The action type in lower case, such as "endsession".
    std::string Action;
    JsonValue Payload;
    /// The whole message as it came.
    std::string Envelope;
};

/// The connection of one conversation to the avatar service's engine: the signalling socket and the peer connection
/// negotiated over it, with the data channel "session" and the trainee's microphone track. It makes the offer,
/// applies the answer, trades ICE candidates, keeps the socket alive with heartbeats and gives the answer and the
/// media their time limits; what comes through it, and what it all means for the conversation, it raises.
///
/// Main thread only, like the peer connection's callbacks. Keep it in a `shared_ptr`: the answer is applied over
/// frames, and holds it meanwhile.
class AnamConnection : public std::enable_shared_from_this<AnamConnection> {
public:
    struct Settings {
        /// A part of a video codec's MIME type to put first, such as "VP8"; empty keeps the stack's order.
        std::string PreferredVideoCodec;
        bool ReceiveVideo = true;
    };

    /// How long the socket has to open once the offer is queued.
    static constexpr Duration SocketOpenLimit = 15s;
    /// How long the service has to answer the offer once the socket is open, and the media to come up once the answer
    /// is applied. A real engine answers within a few seconds of the offer, and ICE through a relay over TCP or TLS
    /// connects within a few more; past this the trainee would sit before a black stage for nothing.
    static constexpr Duration ConnectLimit = 20s;
    /// A wait between two pumps at least this long means that the call was not looked at: a frame that long, or a
    /// device that slept with the whole program.
    static constexpr Duration StallGap = 1s;
    /// How long the call looks at what comes after such a wait before a limit that fell due meanwhile ends it. A far
    /// end that answered during it is heard once the socket's thread, held too when the device slept, has read what
    /// waits for it.
    static constexpr Duration StallGrace = 500ms;
    /// Why a call fails whose answer leaves it nothing to carry, or no sound.
    static constexpr std::string_view AnswerRefusedEverything =
        "the avatar service's answer accepted nothing of the call";
    static constexpr std::string_view AnswerRefusedSound = "the avatar service's answer refused the call's sound";
    static constexpr std::string_view AnswerUnusable = "the avatar service's answer cannot be used";

    /// Makes the signalling socket of the call.
    using SignallingMaker = std::function<std::unique_ptr<AnamSignalling>()>;

    /// A test may make the socket; the real one is made otherwise.
    explicit AnamConnection(SignallingMaker makeSignalling = {});
    AnamConnection(const AnamConnection&) = delete;
    AnamConnection& operator=(const AnamConnection&) = delete;
    ~AnamConnection();

    /// Starts the socket connecting, and makes the peer connection with its data channel and microphone track; false
    /// once `Failed` was raised, or when it was closed meanwhile. The stack's pipeline is made off the main thread, and
    /// the frames go on meanwhile. Only the first call acts.
    Task<bool> Connect(AnamEndpoint::EngineSession engine, std::string apiBase, Settings settings);
    /// Adds the video receiver, makes the offer and queues it on the socket; false when it failed or was closed.
    Task<bool> Negotiate();
    /// Waits for the socket that the offer waits on, for at most `SocketOpenLimit`.
    Task<> AwaitSocket(CancellationToken token);
    /// The time limits, the socket's messages, its faults and the heartbeat, once a frame.
    void Pump();
    /// One message of the socket, as `Pump` hands it over.
    void Handle(const std::string& envelope);
    /// Disposes the signalling socket and closes the data channel: nothing more comes in or goes out through them.
    /// The first half of `Close`, for a caller that has media of its own to release before the peer goes.
    void CloseSignalling();
    /// Releases the socket, the data channel, the microphone track and the peer connection, in that order; safe to call
    /// more than once, and raises nothing.
    void Close();

    /// A peer connection exists and the answer has been applied.
    bool IsConnected() const { return _peer && _negotiated; }
    /// While connected: absent before `Connect` and after `Close`.
    const std::shared_ptr<Engine::PeerConnection>& Peer() const { return _peer; }
    /// What the session feeds the microphone's samples into; absent outside a call.
    const std::shared_ptr<Engine::AudioSender>& MicrophoneTrack() const { return _microphoneTrack; }
    /// When the answer was applied, in the call's time.
    std::optional<Duration> ConnectedAt() const { return _connectedAt; }
    /// When the peer connection first reported itself connected.
    std::optional<std::chrono::system_clock::time_point> MediaUpAt() const { return _mediaUpAt; }
    /// For the logs: "?" before `Connect`, else the real time since the engine session arrived, such as "812 ms".
    std::string SinceEngine() const;
    /// The far end's answer left the call no sound, and it failed for that.
    bool AnswerRefused() const { return _answerRefused; }
    /// The call could not be made because a library of the media stack is missing.
    bool LibraryMissing() const { return _libraryMissing; }
    /// The media never came up, and neither the far end's answer or certificate nor a part of the media stack was at
    /// fault: what kept the call out was, most likely, the network between.
    bool NetworkBlocked() const;

    /// The call cannot go on, for this reason.
    Event<std::string> Failed;
    /// The answer has been applied.
    Event<> Negotiated;
    /// The peer connection reported itself connected for the first time.
    Event<> MediaUp;
    /// The peer connection failed. Raised inside the stack's callback: the call is best ended from the next frame.
    Event<> Dropped;
    Event<std::shared_ptr<Engine::RemoteTrack>> TrackAdded;
    /// One message of the data channel, as it came.
    Event<std::string> ChannelMessage;
    Event<SignallingNotice> Notice;

private:
    /// Routes the peer connection's callbacks, and adds the data channel and the microphone track, in that order.
    void AttachToPeer();
    void PreferVideoCodec();
    Task<> ApplyAnswer(JsonValue payload);
    /// Says what of the answer is not taken; false, with the call failed, when it leaves no sound to talk over.
    bool WeighAnswer(const std::string& sdp);
    void ApplyRemoteCandidate(const JsonValue& payload);
    void AddRemoteCandidate(const Engine::IceCandidate& candidate);
    void OnLocalIceCandidate(const Engine::IceCandidate& candidate);
    void OnConnectionState(Engine::PeerState state);
    void OnCertificateRefused(const std::string& reason);
    /// Logs what stood against the connection coming up (ICE servers that could not be used, relays that refused) and
    /// what was tried.
    void TellIceProblems() const;
    void OnChannelMessage(const std::string& message);
    /// Whether a limit that is due may end the call now: not right after the call was not looked at for a while.
    bool MayJudge() const;
    void CheckLimits();
    /// Hears of the far end's leaving and of the data channel's opening, for `CheckFarEnd`.
    void WatchFarEnd();
    /// Once the media are up: ends the call when the far end has gone, or the data channel never came.
    void CheckFarEnd();
    void Send(const std::string& action, JsonValue payload);
    void SendRaw(const std::string& action, const std::string& payload);

    SignallingMaker _makeSignalling;
    Settings _settings;
    std::optional<AnamEndpoint::EngineSession> _engine;
    bool _open = false;

    std::unique_ptr<AnamSignalling> _signalling;
    std::shared_ptr<Engine::PeerConnection> _peer;
    std::shared_ptr<Engine::DataChannel> _channel;
    std::shared_ptr<Engine::AudioSender> _microphoneTrack;
    /// Every handler that the call gives to its peer connection and data channel captures `this`, as a subscription
    /// of the program does: these end with the call (or with `Close`, before the peer goes), the stack's events come
    /// on the main thread, and an event calls no handler whose subscription ended while it was raised. So a weak
    /// handle would guard nothing here.
    Subscriptions _peerSubscriptions;

    /// The service's, before the answer was handed to the stack: they go in right behind it.
    std::vector<Engine::IceCandidate> _earlyCandidates;
    /// Ours, found before the offer was queued: they leave right behind it.
    std::vector<Engine::IceCandidate> _heldCandidates;
    bool _offerQueued = false;
    std::optional<Duration> _socketOpened;
    bool _answerApplying = false;
    bool _answerHandedOver = false;
    bool _answerRefused = false;
    bool _libraryMissing = false;
    bool _certificateRefused = false;
    bool _mediaBroke = false;
    bool _negotiated = false;

    Duration _heartbeat = 5s;
    /// Once the offer is queued.
    std::optional<Duration> _nextHeartbeat;

    std::optional<Duration> _lastPump;
    /// Since the end of the last stall (`StallGap`).
    std::optional<Duration> _lookingSince;

    std::optional<Duration> _engineArrival;
    std::optional<Duration> _connectedAt;
    std::optional<std::chrono::system_clock::time_point> _mediaUpAt;
    FarEndWatch _farEnd;
    IceTried _tried;
};

} // namespace ViviruZI::AiConversation
