#pragma once

#include "AiConversation/Call/AnamConnection.h"
#include "AiConversation/Call/AnamEndpoint.h"
#include "AiConversation/Call/AvatarPicture.h"
#include "AiConversation/Conversation/ConversationCountdown.h"
#include "AiConversation/Conversation/ConversationEnding.h"
#include "AiConversation/Conversation/ConversationStatus.h"
#include "AiConversation/Conversation/ConversationTranscript.h"
#include "AiConversation/Conversation/EndingRecord.h"
#include "AiConversation/Conversation/OpeningLine.h"
#include "AiConversation/Conversation/PersonaHangUp.h"
#include "AiConversation/Conversation/ServerNotice.h"
#include "AiConversation/Conversation/ServiceEvents.h"
#include "AiConversation/Voice/FirstSound.h"
#include "AiConversation/Voice/MicrophonePath.h"
#include "AiConversation/Voice/SpeakerOutput.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Engine/Scene/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::Engine {
class AudioSource;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

/// One spoken conversation with a persona of the avatar service: it starts the engine session, connects to it
/// (`AnamConnection`: the signalling socket and one WebRTC peer connection with the trainee's microphone, the
/// persona's voice and picture and the "session" channel), plays the media, builds the transcript and ends the call.
/// Everything runs on the main thread, and the media stack's callbacks are handed over to it, but for the microphone's
/// blocks, which `MicrophonePath` takes on the microphone's own thread.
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
    /// Whether to silence the microphone while the avatar talks, read as the call begins. Where the platform cancels
    /// the echo the gate stays off whatever this says.
    bool EchoGate = true;

    /// Nothing reads it back: the stage sets the volume once, before the call begins.
    float Volume() const;
    void SetVolume(float volume);

    static constexpr Duration RetryPause = 5s;
    /// Whether a failed session start was refused only because the service is busy.
    static bool IsConcurrencyRefusal(const std::string& error);
    static constexpr Duration HangUpGoodbyeStart = PersonaHangUp::GoodbyeStart;
    static constexpr Duration HangUpSilence = PersonaHangUp::Silence;
    static constexpr Duration HangUpHardStop = PersonaHangUp::HardStop;

    /// The speaker's level above which the avatar counts as audible.
    static constexpr float GateSpeechFloor = SpeakerOutput::AudibleFloor;
    static constexpr Duration EchoReportWindow = MicrophonePath::EchoReportWindow;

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
    Event<ConversationStatus> Status;
    Event<ServerNotice> ServerEvent;
    Event<std::string> AudioMeasured;
    /// Once, as soon as the ending is settled and before anything is released: when the persona asks to hang up, ahead
    /// of its goodbye, or else when the call ends or fails. The ending recorded at the end is the same.
    Event<ConversationEnding> EndingSettled;

    bool IsConnected() const { return _connection->IsConnected(); }
    /// The far end's answer left the call no sound.
    bool AnswerRefused() const { return _connection->AnswerRefused(); }
    /// A library of the media stack is missing, so no call can be made.
    bool LibraryMissing() const { return _connection->LibraryMissing(); }
    /// The call's media never came up: whatever ended it, the trainee and the persona never heard each other.
    bool NeverConnected() const { return !_connection->MediaUpAt(); }
    /// The call never came up, most likely for the network between (`AnamConnection::NetworkBlocked`).
    bool NetworkBlocked() const { return _connection->NetworkBlocked(); }
    /// Absent without a cap, and until the call is negotiated.
    std::optional<Duration> TimeLeft() const;
    ConversationEnding Ending() const { return _endings.Recorded(); }
    /// Set from `EndingSettled` on.
    std::optional<ConversationEnding> SettledEnding() const { return _endings.Settled(); }
    bool IsRunning() const { return _running; }
    bool HasFinished() const { return _finished; }
    std::string SinceEngine() const;
    /// A short form of the session id for logs: the whole id is the only key to the call.
    std::string ShortSessionId() const;

    // What the call hands over as it comes; tests may call them too.
    void OnChannelMessage(const std::string& bytes);
    /// One message as if it came on the signalling socket: the connection keeps the negotiation's, the session takes
    /// the notices. The connection reads the socket itself, so this is the way in for a test.
    void HandleSocketMessage(const std::string& envelope);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// How long the inbound statistics are watched for the persona's first audio packet.
    static constexpr Duration FirstAudioWatch = 15s;
    /// How long the opening line waits for the engine's session and the media before the trainee must speak first.
    static constexpr Duration OpeningLineMediaWait = 10s;
    /// The pause before a failed opening line is sent once more.
    static constexpr Duration OpeningLineRetryPause = 400ms;
    /// How long after the media came up the opening line may hold the microphone.
    static constexpr Duration OpeningLineHoldLimit = 8s;
    /// How long the opening line has to come back as a caption of the persona.
    static constexpr Duration OpeningLineCaptionWait = 2500ms;

    void SubscribeToConnection();
    Task<> RunAsync();
    Task<> MeasureFirstAudioPacket();
    Task<> RunOpeningLine();
    Task<> OpeningHoldTimeout();
    Task<> CheckOpeningReachedTheTranscript();

    /// Off the main thread; the call begins once the microphone is open.
    Task<> OpenMicrophone();
    void WarmUpSpeaker();
    void OnNegotiated();
    void OnMediaUp();
    void OnTrack(const std::shared_ptr<Engine::RemoteTrack>& track);
    void OnSocketNotice(const SignallingNotice& notice);

    void Fail(const std::string& reason);
    void EndCall(ConversationEnding ending);
    void SetEnding(ConversationEnding ending);
    /// TimeUp within the countdown's grace, whatever ended the conversation.
    ConversationEnding CappedEnding(ConversationEnding ending) const;

    void TickFirstSound();
    void TickHangUp();
    void TickTimeLeft();
    void RequestHangUp();
    void ReleaseMicrophoneHold();
    void LogOtherEvent(const std::string& kind, const std::string& text);

    // Configuration.
    std::string _sessionToken;
    OpeningLine _openingLine;

    // The call.
    std::shared_ptr<HttpTransport> _http;
    std::shared_ptr<AnamConnection> _connection;
    Subscriptions _connectionEvents;
    AvatarPicture _picture;
    std::optional<AnamEndpoint::EngineSession> _engine;
    std::optional<std::string> _pendingFailure;
    bool _running = false;
    bool _finished = false;
    FirstSound _firstSound;

    // Transcript and ending (the events of the conversation).
    EndingRecord _endings;
    ConversationTranscript _transcript;
    int _personaFragments = 0;
    PersonaHangUp _hangUp;
    ConversationCountdown _countdown;
    ServiceEventTally _tally;

    // The voice both ways: the persona's through the speaker, and the trainee's into the call.
    SpeakerOutput _speaker;
    MicrophonePath _microphone;
};

} // namespace ViviruZI::AiConversation
