#pragma once

#include "AiConversation/AnamEndpoint.h"
#include "AiConversation/ConversationCountdown.h"
#include "AiConversation/ConversationEnding.h"
#include "AiConversation/ConversationTranscript.h"
#include "AiConversation/FirstSound.h"
#include "AiConversation/MicrophoneGate.h"
#include "AiConversation/MicrophoneReport.h"
#include "AiConversation/OpeningLine.h"
#include "AiConversation/PersonaHangUp.h"
#include "AiConversation/ServerNotice.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Core/Json/JsonValue.h"
#include "Engine/Rtc/PeerConnection.h"
#include "Engine/Scene/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::Engine {
class IAudioStream;
class AudioSource;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

class AnamMicrophone;
class AnamSignalling;
class AnamSpeakerMeter;
class AnamVoiceOutput;

/// One spoken conversation with a persona of the avatar service: the engine session, the signalling socket and one
/// WebRTC peer connection with the trainee's microphone, the persona's voice and picture and the "session" channel.
/// Everything runs on the main thread; the media stack's callbacks are handed over to it.
///
/// Add it to a node, configure it, subscribe, `Begin`, and `Leave` or destroy it when done. It needs no stage: a
/// test or a developer tool can hold a whole conversation with it.
class AnamSession : public Engine::Component {
public:
    // Settings, read during start-up and negotiation.
    /// The avatar service's REST API, such as "https://host/v1".
    std::string ApiBase;
    /// Null: a speaker of the session's own.
    std::shared_ptr<Engine::AudioSource> Speaker;
    bool PlayRemoteAudio = true;
    /// A part of a video codec's MIME type to put first, such as "VP8"; empty keeps the stack's order.
    std::string PreferredVideoCodec;
    bool CaptureMicrophone = true;
    bool ReceiveVideo = true;
    /// Whether to silence the microphone while the avatar talks. Where the platform cancels the echo the gate stays
    /// off whatever this says (`EchoGateOn`).
    bool EchoGate = true;

    /// Nothing reads it back: the stage sets the volume once, before the call begins.
    float Volume() const;
    void SetVolume(float volume);

    static constexpr const char* SpeechEvent = "speechText";
    static constexpr const char* ReasoningEvent = "reasoningText";
    static constexpr const char* HangUpTool = "end_conversation";
    static constexpr Duration RetryPause = 5s;
    /// Whether a failed session start was refused only because the service is busy.
    static bool IsConcurrencyRefusal(const std::string& error);
    static constexpr Duration SocketOpenLimit = 15s;
    /// How long the service has to answer the offer once the socket is open, and the media to come up once the answer
    /// is applied. A real engine answers within a few seconds of the offer, and ICE through a relay over TCP or TLS
    /// connects within a few more; past this the trainee would sit before a black stage for nothing.
    static constexpr Duration ConnectLimit = 20s;
    static constexpr Duration HangUpGoodbyeStart = PersonaHangUp::GoodbyeStart;
    static constexpr Duration HangUpSilence = PersonaHangUp::Silence;
    static constexpr Duration HangUpHardStop = PersonaHangUp::HardStop;
    static constexpr int RawChannelMessagesToLog = 4;
    static constexpr int OtherEventsToLog = 25;

    /// The speaker's level above which the avatar counts as audible.
    static constexpr float GateSpeechFloor = 0.01f;
    static constexpr Duration EchoReportWindow = 5s;

    AnamSession();
    ~AnamSession() override;

    /// Before `Begin`; ignored once running. A cap of 0 or less keeps the one there was.
    void ConfigureSession(std::string sessionToken, int maxDurationSeconds, std::string openingLine);
    void Begin();
    /// Called once the avatar's picture shows: the persona says the opening line.
    void SpeakOpeningLine();
    /// Releases everything; safe to call more than once, and raises nothing.
    void Leave();

    Event<std::shared_ptr<Engine::Texture>> VideoReady;
    Event<> Connected;
    Event<std::string> Failed;
    Event<> Ended;
    /// A fragment of the transcript; with the hang-up's markup taken out of the persona's last words.
    Event<SpokenLine> Said;
    /// The same fragment's turn, with all its text so far.
    Event<SpokenTurn> SaidTurn;
    Event<std::string> Status;
    Event<ServerNotice> ServerEvent;
    Event<std::string> AudioMeasured;
    /// Once, as soon as the ending is settled and before anything is released: when the persona asks to hang up, ahead
    /// of its goodbye, or else when the call ends or fails. The ending recorded at the end is the same.
    Event<ConversationEnding> EndingSettled;

    bool IsConnected() const { return _peer && _negotiated; }
    /// Absent without a cap, and until the call is negotiated.
    std::optional<Duration> TimeLeft() const;
    ConversationEnding Ending() const { return _ending; }
    /// Set from `EndingSettled` on.
    std::optional<ConversationEnding> SettledEnding() const { return _settledEnding; }
    bool IsRunning() const { return _running; }
    bool HasFinished() const { return _finished; }
    std::string SinceEngine() const;
    /// A short form of the session id for logs: the whole id is the only key to the call.
    std::string ShortSessionId() const;

    /// What the microphone sent, for the reports.
    std::string AudioReport() const;
    /// Whether the echo gate is at work: asked for, and the platform cancels no echo.
    bool EchoGateOn() const { return EchoGate && !_gate.PlatformCancelsEcho; }

    // What the frame pump calls, in this order; tests may call them too.
    void HandleSocketMessage(const std::string& envelope);
    void OnChannelMessage(const std::string& bytes);
    void OnMicrophoneFrame(std::vector<float>& samples, int sampleRate);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Task<> RunAsync();
    Task<bool> Negotiate(AnamEndpoint::EngineSession engine);
    Task<> ApplyAnswer(JsonValue payload);
    Task<> MeasureFirstAudioPacket();
    Task<> RunOpeningLine();
    Task<> OpeningHoldTimeout();
    Task<> CheckOpeningReachedTheTranscript();

    void OpenMicrophone();
    void WarmUpSpeaker();
    void PreferVideoCodec();
    void ApplyRemoteCandidate(const JsonValue& payload);
    void OnLocalIceCandidate(const Engine::IceCandidate& candidate);
    void OnConnectionState(Engine::PeerState state);
    void OnTrack(const std::shared_ptr<Engine::RemoteTrack>& track);
    void OnVideoPicture(const Engine::Image& picture);
    void Send(const std::string& action, JsonValue payload);
    void SendRaw(const std::string& action, const std::string& payload);

    void Fail(const std::string& reason);
    void EndCall(ConversationEnding ending);
    void SetEnding(ConversationEnding ending);
    void SettleEnding(ConversationEnding ending);
    /// TimeUp within the countdown's grace, whatever ended the conversation.
    ConversationEnding CappedEnding(ConversationEnding ending) const;

    void TickFirstSound();
    void TickHangUp();
    void TickTimeLeft();
    void TickGate();
    void TickEchoReport();
    void TickConnectionLimit();
    void RequestHangUp();
    void CloseGate();
    void ReleaseMicrophoneHold();
    void LogOtherEvent(const std::string& kind, const std::string& text);

    /// The frame's unscaled time, and the real time at this moment, both since start-up.
    static Duration FrameTime();
    static Duration RealTime();

    // Configuration.
    std::string _sessionToken;
    OpeningLine _openingLine;

    // The call.
    std::shared_ptr<HttpTransport> _http;
    std::shared_ptr<Engine::PeerConnection> _peer;
    std::shared_ptr<Engine::DataChannel> _channel;
    std::unique_ptr<AnamSignalling> _signalling;
    std::shared_ptr<Engine::AudioSender> _microphoneTrack;
    std::shared_ptr<AnamMicrophone> _capture;
    std::shared_ptr<Engine::RemoteTrack> _videoTrack;
    std::shared_ptr<AnamSpeakerMeter> _speakerMeter;
    std::shared_ptr<AnamVoiceOutput> _voiceOutput;
    std::shared_ptr<Engine::Texture> _videoTexture;
    Subscriptions _peerSubscriptions;
    Subscription _frameSubscription;
    Subscription _videoSubscription;
    std::optional<AnamEndpoint::EngineSession> _engine;
    std::vector<Engine::IceCandidate> _earlyCandidates;
    /// Ours, found before the offer was queued: they leave right behind it.
    std::vector<Engine::IceCandidate> _heldCandidates;
    bool _offerQueued = false;
    std::optional<Duration> _socketOpened;
    bool _answerApplying = false;

    Duration _heartbeat = 5s;
    /// Once the offer is queued.
    std::optional<Duration> _nextHeartbeat;
    std::optional<std::string> _pendingFailure;
    bool _running = false;
    bool _negotiated = false;
    bool _finished = false;
    /// Real time.
    std::optional<Duration> _engineArrival;
    /// When the answer was applied.
    std::optional<Duration> _connectionTime;
    std::optional<std::chrono::system_clock::time_point> _mediaUpUtc;
    std::shared_ptr<Engine::IAudioStream> _warmUp;
    int _videoTextures = 0;
    std::string _personaSpeech;
    FirstSound _firstSound;

    // Transcript and ending (the events of the conversation).
    ConversationEnding _ending = ConversationEnding::TraineeLeft;
    std::optional<ConversationEnding> _settledEnding;
    ConversationTranscript _transcript;
    int _personaFragments = 0;
    PersonaHangUp _hangUp;
    ConversationCountdown _countdown;
    int _channelMessagesLogged = 0;
    int _otherEvents = 0;

    // The microphone's processing, and what it measured.
    MicrophoneGate _gate;
    MicrophoneReport _report{EchoReportWindow};
};

} // namespace ViviruZI::AiConversation
