/*
 * Runs a conversation from start-up to release. RunAsync opens the microphone, asks for an engine
 * session and waits while the service is busy, then connects and negotiates; from there the
 * connection's events and the per-frame Update drive the call. _running holds from Begin to Leave,
 * while _finished is set by Fail or EndCall and stays set, so a finished session cannot begin
 * again. Coroutines may resume after the call is over, so they look at these flags after their
 * waits. Fail and EndCall settle the ending, release everything through Leave and only then raise
 * their event.
 */
#include "AiConversation/AnamSession.h"

#include "AiConversation/AnamError.h"
#include "AiConversation/CallClock.h"
#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "Core/Async/Waits.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Scene/Node.h"

#include <algorithm>

namespace ViviruZI::AiConversation {

// The error arrives as plain text, so the refusal is recognised by its wording, in any case:
// "Concurrent session limit reached" matches. RunAsync retries on a match and fails the call on
// anything else.
bool AnamSession::IsConcurrencyRefusal(const std::string& error)
{
    return ContainsIgnoreCase(error, "concurrent_limit") || ContainsIgnoreCase(error, "concurrent session limit");
}

AnamSession::AnamSession()
    : _http(std::make_shared<HttpTransport>()),
      _connection(std::make_shared<AnamConnection>()),
      _picture([this](const std::shared_ptr<Engine::Texture>& texture) { VideoReady.Raise(texture); })
{
    SubscribeToConnection();
}

// The handlers capture a bare `this`, so the subscriptions are kept in _connectionEvents, which is
// declared after _connection and therefore destroyed before it.
void AnamSession::SubscribeToConnection()
{
    auto& connection = *_connection;
    _connectionEvents += connection.Failed.Subscribe([this](const std::string& reason) { Fail(reason); });
    _connectionEvents += connection.Negotiated.Subscribe([this] { OnNegotiated(); });
    _connectionEvents += connection.MediaUp.Subscribe([this] { OnMediaUp(); });
    // Not ended inside the stack's callback: the next frame's pump ends the call.
    _connectionEvents += connection.Dropped.Subscribe([this] { _pendingFailure = "the connection failed"; });
    _connectionEvents +=
        connection.TrackAdded.Subscribe([this](const std::shared_ptr<Engine::RemoteTrack>& track) { OnTrack(track); });
    _connectionEvents +=
        connection.ChannelMessage.Subscribe([this](const std::string& message) { OnChannelMessage(message); });
    _connectionEvents +=
        connection.Notice.Subscribe([this](const SignallingNotice& notice) { OnSocketNotice(notice); });
}

AnamSession::~AnamSession() = default;

void AnamSession::Awake()
{
    // OnTrack dereferences Speaker without a check, so a speaker left null is filled in here; one
    // set beforehand is kept.
    if (!Speaker)
        Speaker = std::make_shared<Engine::AudioSource>();
}

void AnamSession::OnDestroy()
{
    Leave();
}

float AnamSession::Volume() const
{
    return Speaker ? Speaker->Volume() : 0.0f;
}

void AnamSession::SetVolume(float volume)
{
    if (Speaker)
        Speaker->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void AnamSession::ConfigureSession(std::string sessionToken, int maxDurationSeconds, std::string openingLine)
{
    if (_running)
        return;
    _sessionToken = std::move(sessionToken);
    if (maxDurationSeconds > 0)
        _countdown.SetCap(std::chrono::seconds(maxDurationSeconds));
    _openingLine.Set(std::move(openingLine));
    // A non-empty opening line holds the microphone until ReleaseMicrophoneHold. The test reads
    // the stored text because the parameter has been moved from.
    _microphone.Hold(!_openingLine.Text().empty());
}

void AnamSession::Begin()
{
    if (_running || _finished)
        return;
    _running = true;
    _microphone.SetEchoGate(EchoGate);
    // The coroutine is detached and keeps the session alive through shared_from_this, so the
    // session must be owned by a shared_ptr.
    RunAsync().Forget();
}

std::string AnamSession::SinceEngine() const
{
    return _connection->SinceEngine();
}

std::string AnamSession::ShortSessionId() const
{
    if (!_engine)
        return "-";
    return Log::ShortId(_engine->SessionId);
}

Task<> AnamSession::RunAsync()
{
    auto self = shared_from_this();
    auto token = DestroyToken();
    if (_sessionToken.empty()) {
        Fail("no session token — nothing to stream against");
        co_return;
    }
    Log::Info(Logs::Anam, "streaming with a session token from our own player API");
    co_await OpenMicrophone();
    if (!_running)
        co_return;
    WarmUpSpeaker();

    std::optional<AnamEndpoint::EngineSession> engine;
    // There is no limit on attempts: the loop ends with an engine session, with a refusal for
    // another reason, or when the session stops running.
    for (int attempt = 1; !engine; ++attempt) {
        std::string refusal;
        try {
            engine = co_await AnamEndpoint::StartEngineSession(_http, ApiBase, _sessionToken);
        } catch (const AnamError& error) {
            // The message is carried out of the handler because C++ allows no co_await inside a
            // catch block, and the retry has to wait.
            refusal = error.what();
        }
        // Leave may have run while the request was under way; its result is then dropped.
        if (!_running)
            co_return;
        if (engine) {
            // Only a call that had to wait has shown a waiting status, so only then is an empty
            // one raised after it.
            if (attempt > 1)
                Status.Raise({});
            break;
        }
        if (!IsConcurrencyRefusal(refusal)) {
            Fail(refusal);
            co_return;
        }
        Status.Raise({ConversationStatus::Topic::WaitingForSlot,
                      attempt == 1
                          ? std::string("Someone else is in a conversation right now. Waiting for a free slot…")
                          : fmt::format("Still waiting for a free slot… (attempt {})", attempt)});
        Log::Info(Logs::Anam, "concurrent limit, retrying in {:.0f}s (attempt {})", ToSeconds(RetryPause), attempt);
        co_await Delay(RetryPause, token);
        if (!_running)
            co_return;
    }

    // RunOpeningLine waits for this value, together with the media, before it sends anything.
    _engine = engine;
    Log::Info(Logs::Anam, "engine in {}, session {}", engine->Region, ShortSessionId());

    if (!co_await _connection->Connect(*engine, ApiBase, {PreferredVideoCodec, ReceiveVideo}) || !_running)
        co_return;
    // The capture's frames go into the microphone track, and the platform's echo cancelling decides the echo gate.
    _microphone.Attach();
    bool negotiated = co_await _connection->Negotiate();
    if (_finished || !_running || !negotiated)
        co_return;
    // From here the frame's pump carries the conversation.
    co_await _connection->AwaitSocket(token);
}

Task<> AnamSession::OpenMicrophone()
{
    if (!CaptureMicrophone || _microphone.HasCapture())
        co_return;
    auto self = shared_from_this();
    const auto started = CallTime();
    // The microphone component is added to the session's own node. The cast is needed because
    // shared_from_this does not yield a pointer of the derived type.
    co_await _microphone.Begin(
        std::static_pointer_cast<AnamMicrophone>(GetNode().Add<AnamMicrophone>().shared_from_this()));
    if (_running)
        Log::Info(Logs::Anam, "the microphone took {:.0f} ms to open", ToSeconds(CallTime() - started) * 1000);
}

void AnamSession::WarmUpSpeaker()
{
    if (Speaker && PlayRemoteAudio)
        _speaker.WarmUp(*Speaker);
}

// The cap counts from here and not from Begin, so waiting for a free slot costs the trainee no
// time. The countdown starts before Connected is raised, so a handler can already ask for
// TimeLeft.
void AnamSession::OnNegotiated()
{
    _countdown.Start(Clock::WallTime());
    Connected.Raise();
}

void AnamSession::OnMediaUp()
{
    // Sound pushed before the media is up waits in the track's queue, and then leaves in one burst, which the far end's
    // jitter buffer takes for a bad network: it holds every word of the call that much longer.
    _microphone.SendInto(_connection->MicrophoneTrack());
    MeasureFirstAudioPacket().Forget();
    // Counted from the media coming up, whether or not SpeakOpeningLine has been called.
    OpeningHoldTimeout().Forget();
}

void AnamSession::OnTrack(const std::shared_ptr<Engine::RemoteTrack>& track)
{
    if (track->Kind == "video") {
        _picture.Watch(track);
        return;
    }
    if (track->Kind != "audio")
        return;
    if (!PlayRemoteAudio) {
        Log::Info(Logs::Anam, "avatar voice track (not attached — PlayRemoteAudio is off)");
        return;
    }
    _speaker.Play(*Speaker, track->Audio, _microphone.PlaysAvatarVoice());
    _microphone.HearSpeaker(_speaker.Meter());
}

// Polls the inbound statistics until an audio entry has received bytes, and only logs the delay.
// It stops when the call ends, the peer is gone or the watch has run out.
Task<> AnamSession::MeasureFirstAudioPacket()
{
    auto self = shared_from_this();
    auto token = DestroyToken();
    // The statistics are asked once more when the watch is over: a long frame may have kept them from being looked at.
    for (const auto deadline = CallTime() + FirstAudioWatch; _running && !_finished && _connection->Peer();) {
        std::vector<Engine::InboundRtpStats> stats;
        bool answered = true;
        try {
            stats = co_await _connection->Peer()->InboundStats();
        } catch (const Engine::RtcError&) {
            // A failed query counts as no statistics yet, and the next one waits 50 ms instead of
            // 30.
            answered = false;
        }
        // An entry without a kind is taken for audio as well.
        auto audio = std::ranges::find_if(stats, [](const auto& entry) {
            return (entry.Kind == "audio" || entry.Kind.empty()) && entry.BytesReceived > 0;
        });
        if (audio != stats.end()) {
            Log::Info(Logs::Anam,
                      "the first audio arrived on the wire {:.0f} ms after the connection ({} packets, {} bytes)",
                      ToSeconds(CallTime() - _connection->ConnectedAt().value_or(CallTime())) * 1000,
                      audio->PacketsReceived, audio->BytesReceived);
            Log::Debug(Logs::Anam, "by then the persona had said \"{}\"", _firstSound.WordsSoFar());
            co_return;
        }
        if (CallTime() >= deadline)
            co_return;
        co_await Delay(answered ? 30ms : 50ms, token);
    }
}

void AnamSession::TickFirstSound()
{
    const auto connected = _connection->ConnectedAt();
    const auto& meter = _speaker.Meter();
    if (_firstSound.WasAudible() || !meter || !connected)
        return;
    const auto heard = _firstSound.Listen(meter->Level(), GateSpeechFloor);
    const double sinceConnection = ToSeconds(CallTime() - *connected) * 1000;
    if (heard.Stirred)
        Log::Info(Logs::Anam, "the speaker stirred {:.0f} ms after the connection", sinceConnection);
    if (heard.Audible)
        Log::Info(Logs::Anam, "first audible sound {:.0f} ms after the connection", sinceConnection);
}

// The order matters: a pending failure goes first, and _finished is looked at again after each
// tick that can end the call, since Leave has by then closed the connection that Pump would work
// on.
void AnamSession::Update()
{
    if (_finished)
        return;
    // The exchange empties the field as it reads it, so one drop is handled once.
    if (auto failure = std::exchange(_pendingFailure, std::nullopt)) {
        Fail(*failure);
        return;
    }
    TickFirstSound();
    TickHangUp();
    if (_finished)
        return;
    TickTimeLeft();
    if (_finished)
        return;
    _microphone.TickGate(CallTime());
    if (_microphone.TickEchoReport(CallTime()))
        AudioMeasured.Raise(_microphone.AudioReport());
    _connection->Pump();
}

void AnamSession::HandleSocketMessage(const std::string& envelope)
{
    _connection->Handle(envelope);
}

// The first failure or ending wins. _finished is set before anything else, so whatever the release
// sets off cannot end the call a second time.
void AnamSession::Fail(const std::string& reason)
{
    if (_finished)
        return;
    _finished = true;
    Log::Error(Logs::Anam, "{}", reason);
    // Must come before Leave, because EndingSettled is promised before anything is released.
    SetEnding(ConversationEnding::ConnectionLost);
    Leave();
    Failed.Raise(reason);
}

// The orderly counterpart of Fail, with the same steps in the same order; a call raises either
// Ended or Failed, not both.
void AnamSession::EndCall(ConversationEnding ending)
{
    if (_finished)
        return;
    _finished = true;
    SetEnding(ending);
    Leave();
    Ended.Raise();
}

void AnamSession::Leave()
{
    // Cleared first, so that suspended coroutines stop at their next check. The peer connection is
    // closed last, after the speaker, microphone and picture that use its tracks have let go.
    _running = false;
    _connection->CloseSignalling();
    _speaker.Release(Speaker.get());
    _microphone.End();
    _picture.Release();
    _connection->Close();
}

} // namespace ViviruZI::AiConversation
