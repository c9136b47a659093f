#include "AiConversation/AnamSession.h"

#include "AiConversation/AnamError.h"
#include "AiConversation/AnamMicrophone.h"
#include "AiConversation/AnamSignalling.h"
#include "AiConversation/AnamSpeakerMeter.h"
#include "AiConversation/AnamVoiceOutput.h"
#include "AiConversation/LogCategories.h"
#include "Core/Async/Waits.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"

#include <algorithm>

namespace ViviruZI::AiConversation {

using Engine::Time::RealtimeSinceStartup;
using Engine::Time::UnscaledTime;

namespace {

/// Keeps the speaker's voice running, silently, until the avatar's voice takes its place.
class Silence : public Engine::IAudioStream {
public:
    bool Read(std::span<float>) override { return true; }
};

} // namespace

bool AnamSession::IsConcurrencyRefusal(const std::string& error)
{
    return ContainsIgnoreCase(error, "concurrent_limit") || ContainsIgnoreCase(error, "concurrent session limit");
}

Duration AnamSession::FrameTime()
{
    return FromSeconds(UnscaledTime());
}

Duration AnamSession::RealTime()
{
    return FromSeconds(RealtimeSinceStartup());
}

AnamSession::AnamSession() : _http(std::make_shared<HttpTransport>()) {}

AnamSession::~AnamSession() = default;

void AnamSession::Awake()
{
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
}

void AnamSession::Begin()
{
    if (_running || _finished)
        return;
    _running = true;
    RunAsync().Forget();
}

std::string AnamSession::SinceEngine() const
{
    if (!_engineArrival)
        return "?";
    return fmt::format("{:.0f} ms", ToSeconds(RealTime() - *_engineArrival) * 1000);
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
    OpenMicrophone();
    WarmUpSpeaker();

    std::optional<AnamEndpoint::EngineSession> engine;
    for (int attempt = 1; !engine; ++attempt) {
        std::string refusal;
        try {
            engine = co_await AnamEndpoint::StartEngineSession(_http, ApiBase, _sessionToken);
        } catch (const AnamError& error) {
            refusal = error.what();
        }
        if (!_running)
            co_return;
        if (engine) {
            if (attempt > 1)
                Status.Raise("");
            break;
        }
        if (!IsConcurrencyRefusal(refusal)) {
            Fail(refusal);
            co_return;
        }
        Status.Raise(attempt == 1 ? std::string("Someone else is in a conversation right now. Waiting for a free slot…")
                                  : fmt::format("Still waiting for a free slot… (attempt {})", attempt));
        Log::Info(Logs::Anam, "concurrent limit, retrying in {:.0f}s (attempt {})", ToSeconds(RetryPause), attempt);
        for (const auto until = FrameTime() + RetryPause; FrameTime() < until;) {
            co_await NextFrame(token);
            if (!_running)
                co_return;
        }
    }

    _engine = engine;
    _heartbeat = FromSeconds(engine->HeartbeatSeconds());
    _engineArrival = RealTime();
    Log::Info(Logs::Anam, "engine in {}, session {}", engine->Region, ShortSessionId());

    _signalling = std::make_unique<AnamSignalling>();
    _signalling->Connect(AnamEndpoint::SignallingUrl(*engine, ApiBase));
    bool negotiated = co_await Negotiate(*engine);
    if (_finished || !_running || !negotiated)
        co_return;

    for (const auto since = FrameTime();
         _signalling && !_signalling->IsOpen() && !_signalling->Fault() && FrameTime() - since < SocketOpenLimit;) {
        co_await NextFrame(token);
        if (!_running)
            co_return;
    }
    if (!_signalling)
        co_return;
    if (_signalling->IsOpen()) {
        _socketOpened = FrameTime();
        Log::Info(Logs::Anam, "the socket opened {} after the engine session — the offer was already waiting on it",
                  SinceEngine());
        co_return;
    }
    Fail("the signalling socket would not open: " + _signalling->Fault().value_or("timed out"));
}

void AnamSession::OpenMicrophone()
{
    if (!CaptureMicrophone || _capture)
        return;
    const auto started = RealTime();
    _capture = std::static_pointer_cast<AnamMicrophone>(GetNode().Add<AnamMicrophone>().shared_from_this());
    _capture->Begin();
    Log::Info(Logs::Anam, "the microphone took {:.0f} ms to open", ToSeconds(RealTime() - started) * 1000);
}

void AnamSession::WarmUpSpeaker()
{
    if (!Speaker || !PlayRemoteAudio)
        return;
    if (!_warmUp)
        _warmUp = std::make_shared<Silence>();
    if (!Speaker->IsPlaying())
        Speaker->Play(_warmUp);
    Log::Info(Logs::Anam, "the speaker is warm: playing={}, {} Hz, {} samples per buffer, 1 voices, Stereo",
              Speaker->IsPlaying() ? "True" : "False", Engine::AudioFormat::SampleRate,
              Engine::AudioFormat::BlockFrames);
}

Task<bool> AnamSession::Negotiate(AnamEndpoint::EngineSession engine)
{
    auto self = shared_from_this();
    std::vector<Engine::IceServer> servers;
    if (engine.ClientConfig && engine.ClientConfig->IceServers)
        for (const auto& server : *engine.ClientConfig->IceServers)
            servers.push_back({server.Urls, server.Username, server.Credential});
    try {
        _peer = Engine::PeerConnection::Create(servers);
    } catch (const Engine::RtcError& error) {
        Fail(std::string("could not make an offer: ") + error.what());
        co_return false;
    }
    std::weak_ptr<AnamSession> weak = std::static_pointer_cast<AnamSession>(self);
    _peerSubscriptions += _peer->TrackAdded.Subscribe([weak](std::shared_ptr<Engine::RemoteTrack> track) {
        if (auto session = weak.lock())
            session->OnTrack(track);
    });
    _peerSubscriptions += _peer->LocalCandidate.Subscribe([weak](Engine::IceCandidate candidate) {
        if (auto session = weak.lock())
            session->OnLocalIceCandidate(candidate);
    });
    _peerSubscriptions += _peer->StateChanged.Subscribe([weak](Engine::PeerState state) {
        if (auto session = weak.lock())
            session->OnConnectionState(state);
    });

    _channel = _peer->CreateDataChannel("session", true);
    _peerSubscriptions += _channel->Opened.Subscribe([] { Log::Info(Logs::Anam, "data channel open"); });
    _peerSubscriptions += _channel->Received.Subscribe([weak](std::string message) {
        auto session = weak.lock();
        if (!session)
            return;
        try {
            session->OnChannelMessage(message);
        } catch (const std::exception& error) {
            Log::Error(Logs::Anam, "a channel message broke: {}", error.what());
        }
    });

    _microphoneTrack = _peer->AddAudioTrack();
    if (_capture) {
        _frameSubscription = _capture->FrameCaptured.Subscribe([weak](std::vector<float>& samples, int rate) {
            if (auto session = weak.lock())
                session->OnMicrophoneFrame(samples, rate);
        });
        _gate.PlatformCancelsEcho = _capture->EchoCancelled();
        if (EchoGate) {
            if (_gate.PlatformCancelsEcho) {
                Log::Info(Logs::Anam,
                          "the platform is cancelling the echo — the microphone gate is OFF, barge-in works");
            } else {
                Log::Info(Logs::Anam, "no platform echo cancellation — the microphone gate is ON, no barge-in");
            }
        }
    }
    if (ReceiveVideo)
        PreferVideoCodec();
    else
        Log::Info(Logs::Anam, "no video transceiver — ReceiveVideo is off");

    std::string offer;
    try {
        offer = co_await _peer->CreateOffer();
    } catch (const Engine::RtcError& error) {
        Fail(std::string("could not make an offer: ") + error.what());
        co_return false;
    }
    if (!_running)
        co_return false;
    try {
        co_await _peer->SetLocalDescription(Engine::SdpType::Offer, offer);
    } catch (const Engine::RtcError& error) {
        Fail(std::string("could not apply the offer: ") + error.what());
        co_return false;
    }
    if (!_running)
        co_return false;
    Send(AnamSignalling::ActionOffer,
         JsonObject{{"connectionDescription", JsonObject{{"sdp", offer}, {"type", "offer"}}},
                    {"userUid", engine.SessionId}});
    // The stack may hand over candidates before it has told us that the offer is set: a service drops candidates that
    // come before the offer.
    _offerQueued = true;
    for (const auto& candidate : std::exchange(_heldCandidates, {}))
        OnLocalIceCandidate(candidate);
    _nextHeartbeat = FrameTime() + _heartbeat;
    Log::Info(Logs::Anam, "offer queued {} after the engine session — it goes out when the socket opens",
              SinceEngine());
    co_return true;
}

void AnamSession::PreferVideoCodec()
{
    auto codecs = Engine::PeerConnection::VideoReceiveCodecs();
    if (PreferredVideoCodec.empty() || codecs.empty()) {
        _peer->AddVideoReceiver();
        return;
    }
    std::vector<std::string> matching;
    std::vector<std::string> rest;
    for (const auto& codec : codecs)
        (ContainsIgnoreCase(codec, PreferredVideoCodec) ? matching : rest).push_back(codec);
    if (matching.empty()) {
        Log::Warning(Logs::Anam, "no video codec matches '{}' — leaving the default", PreferredVideoCodec);
        _peer->AddVideoReceiver();
        return;
    }
    matching.insert(matching.end(), rest.begin(), rest.end());
    _peer->AddVideoReceiver(matching);
    Log::Info(Logs::Anam, "video codec preference: {} first of {} (None)", PreferredVideoCodec, codecs.size());
}

void AnamSession::Send(const std::string& action, JsonValue payload)
{
    if (_signalling)
        _signalling->Send(JsonValue(JsonObject{{"actionType", action},
                                               {"sessionId", _engine ? _engine->SessionId : std::string()},
                                               {"payload", std::move(payload)}})
                              .Dump());
}

void AnamSession::SendRaw(const std::string& action, const std::string& payload)
{
    Send(action, JsonValue(payload));
}

namespace {

std::string VideoCodecOf(const std::string& sdp)
{
    if (sdp.empty())
        return "unknown";
    std::string payloadType;
    for (const auto& raw : Split(sdp, '\n')) {
        auto line = Trim(raw);
        if (payloadType.empty()) {
            auto fields = Split(line, ' ');
            if (line.starts_with("m=video") && fields.size() > 3)
                payloadType = fields[3];
            continue;
        }
        auto prefix = "a=rtpmap:" + payloadType + " ";
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return payloadType.empty() ? "no video m-line" : "payload " + payloadType;
}

} // namespace

Task<> AnamSession::ApplyAnswer(JsonValue payload)
{
    auto self = shared_from_this();
    const auto* description = payload.Find("connectionDescription");
    auto sdp = (description ? *description : payload)["sdp"].ToText();
    if (sdp.empty()) {
        Fail("the answer carried no sdp");
        co_return;
    }
    if (_answerApplying || _negotiated || !_peer)
        co_return;
    _answerApplying = true;
    Log::Info(Logs::Anam, "video codec in use: {}", VideoCodecOf(sdp));
    try {
        co_await _peer->SetRemoteDescription(Engine::SdpType::Answer, sdp);
    } catch (const Engine::RtcError& error) {
        Fail(std::string("could not apply the answer: ") + error.what());
        co_return;
    }
    if (!_running || !_peer)
        co_return;
    _negotiated = true;
    _connectionTime = FrameTime();
    _countdown.Start(std::chrono::system_clock::now());
    // Candidates that came before the answer was applied go in now, in the order they came.
    for (const auto& candidate : std::exchange(_earlyCandidates, {})) {
        try {
            _peer->AddRemoteCandidate(candidate);
        } catch (const Engine::RtcError& error) {
            Log::Warning(Logs::Anam, "a remote candidate was refused: {}", error.what());
        }
    }
    Log::Info(Logs::Anam, "negotiated {} after the engine session", SinceEngine());
    Connected.Raise();
}

void AnamSession::ApplyRemoteCandidate(const JsonValue& payload)
{
    auto text = payload["candidate"].ToText();
    if (text.empty())
        return;
    Engine::IceCandidate candidate{text, std::nullopt, std::nullopt};
    if (payload["sdpMid"].IsString())
        candidate.SdpMid = payload["sdpMid"].AsString();
    if (payload["sdpMLineIndex"].IsInteger())
        candidate.SdpMLineIndex = payload["sdpMLineIndex"].AsInt();
    if (!_negotiated) {
        _earlyCandidates.push_back(candidate);
        return;
    }
    try {
        _peer->AddRemoteCandidate(candidate);
    } catch (const Engine::RtcError& error) {
        Log::Warning(Logs::Anam, "a remote candidate was refused: {}", error.what());
    }
}

void AnamSession::OnLocalIceCandidate(const Engine::IceCandidate& candidate)
{
    if (candidate.Candidate.empty())
        return;
    if (!_offerQueued) {
        _heldCandidates.push_back(candidate);
        return;
    }
    try {
        Send(AnamSignalling::ActionIceCandidate, JsonObject{{"candidate", candidate.Candidate},
                                                            {"sdpMid", candidate.SdpMid},
                                                            {"sdpMLineIndex", candidate.SdpMLineIndex}});
    } catch (const std::exception& error) {
        Log::Error(Logs::Anam, "a local candidate could not be sent: {}", error.what());
    }
}

void AnamSession::OnConnectionState(Engine::PeerState state)
{
    Log::Info(Logs::Anam, "connection {} ({} after the engine session)", Engine::NameOf(state), SinceEngine());
    if (state == Engine::PeerState::Connected && !_mediaUpUtc) {
        _mediaUpUtc = std::chrono::system_clock::now();
        MeasureFirstAudioPacket().Forget();
        OpeningHoldTimeout().Forget();
    } else if (state == Engine::PeerState::Failed) {
        _pendingFailure = "the connection failed";
    }
}

void AnamSession::OnTrack(const std::shared_ptr<Engine::RemoteTrack>& track)
{
    if (track->Kind == "video") {
        _videoTrack = track;
        std::weak_ptr<AnamSession> weak = std::static_pointer_cast<AnamSession>(shared_from_this());
        _videoSubscription = track->Picture.Subscribe([weak](const Engine::Image& picture) {
            if (auto session = weak.lock())
                session->OnVideoPicture(picture);
        });
        Log::Info(Logs::Anam, "avatar video track");
        return;
    }
    if (track->Kind != "audio")
        return;
    if (!PlayRemoteAudio) {
        Log::Info(Logs::Anam, "avatar voice track (not attached — PlayRemoteAudio is off)");
        return;
    }
    bool wasPlaying = Speaker->IsPlaying();
    if (!_speakerMeter)
        _speakerMeter = std::make_shared<AnamSpeakerMeter>(track->Audio);
    std::shared_ptr<Engine::IAudioStream> played = _speakerMeter;
    if (_capture && _capture->PlaysAvatarVoice()) {
        // After the meter, so that a unit that plays the voice itself and silences it here still leaves it measured.
        if (!_voiceOutput) {
            _voiceOutput = std::make_shared<AnamVoiceOutput>(_speakerMeter);
            Log::Info(Logs::Anam, "the avatar's voice plays through Apple's voice processing");
        }
        played = _voiceOutput;
    }
    Speaker->Play(played);
    Log::Info(Logs::Anam, "avatar voice track (the speaker was {})", wasPlaying ? "already running" : "NOT running");
}

void AnamSession::OnVideoPicture(const Engine::Image& picture)
{
    try {
        ++_videoTextures;
        if (!_videoTexture || _videoTexture->Size() != picture.Size()) {
            _videoTexture = std::make_shared<Engine::Texture>(picture.Width(), picture.Height());
            Log::Info(Logs::Anam, "video texture #{}: {}x{}", _videoTextures, picture.Width(), picture.Height());
        }
        _videoTexture->Upload(picture);
        VideoReady.Raise(_videoTexture);
    } catch (const std::exception& error) {
        Log::Error(Logs::Anam, "the video could not be shown: {}", error.what());
    }
}

Task<> AnamSession::MeasureFirstAudioPacket()
{
    auto self = shared_from_this();
    auto token = DestroyToken();
    for (const auto deadline = FrameTime() + 15s; _running && !_finished && _peer && FrameTime() < deadline;) {
        std::vector<Engine::InboundRtpStats> stats;
        bool answered = true;
        try {
            stats = co_await _peer->InboundStats();
        } catch (const Engine::RtcError&) {
            answered = false;
        }
        if (!answered) {
            co_await Delay(50ms, token);
            continue;
        }
        auto audio = std::ranges::find_if(stats, [](const auto& entry) {
            return (entry.Kind == "audio" || entry.Kind.empty()) && entry.BytesReceived > 0;
        });
        if (audio != stats.end()) {
            Log::Info(Logs::Anam,
                      "the first audio arrived on the wire {:.0f} ms after the connection ({} packets, {} bytes)",
                      ToSeconds(FrameTime() - _connectionTime.value_or(FrameTime())) * 1000, audio->PacketsReceived,
                      audio->BytesReceived);
            Log::Debug(Logs::Anam, "by then the persona had said \"{}\"", _personaSpeech);
            co_return;
        }
        co_await Delay(30ms, token);
    }
}

void AnamSession::TickFirstSound()
{
    if (_firstSound.WasAudible() || !_speakerMeter || !_connectionTime)
        return;
    const auto heard = _firstSound.Listen(_speakerMeter->Level(), GateSpeechFloor);
    const double sinceConnection = ToSeconds(FrameTime() - *_connectionTime) * 1000;
    if (heard.Stirred)
        Log::Info(Logs::Anam, "the speaker stirred {:.0f} ms after the connection", sinceConnection);
    if (heard.Audible)
        Log::Info(Logs::Anam, "first audible sound {:.0f} ms after the connection", sinceConnection);
}

void AnamSession::Update()
{
    if (_finished)
        return;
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
    TickGate();
    TickEchoReport();
    TickConnectionLimit();
    if (_finished || !_signalling)
        return;
    while (auto message = _signalling ? _signalling->TryReceive() : std::nullopt) {
        HandleSocketMessage(*message);
        if (_finished)
            return;
    }
    if (!_signalling)
        return;
    if (auto fault = _signalling->Fault(); fault && _running) {
        // A socket that never opened, such as one whose certificate was refused, did not drop.
        Fail((_signalling->HasOpened() ? "the signalling socket dropped: " : "the signalling socket would not open: ") +
             *fault);
        return;
    }
    if (_signalling->IsOpen() && _nextHeartbeat && FrameTime() >= *_nextHeartbeat) {
        _nextHeartbeat = FrameTime() + _heartbeat;
        SendRaw(AnamSignalling::ActionHeartbeat, "");
    }
}

void AnamSession::TickConnectionLimit()
{
    if (_mediaUpUtc || !_running)
        return;
    if (!_negotiated && !_answerApplying && _socketOpened && FrameTime() - *_socketOpened >= ConnectLimit)
        Fail(fmt::format("the avatar service never answered the offer ({:.0f} s)", ToSeconds(ConnectLimit)));
    else if (_negotiated && _peer && _connectionTime && FrameTime() - *_connectionTime >= ConnectLimit)
        Fail(fmt::format("the connection never came up: it stayed {} for {:.0f} s", Engine::NameOf(_peer->State()),
                         ToSeconds(ConnectLimit)));
}

void AnamSession::Fail(const std::string& reason)
{
    if (_finished)
        return;
    _finished = true;
    Log::Error(Logs::Anam, "{}", reason);
    SetEnding(ConversationEnding::ConnectionLost);
    Leave();
    Failed.Raise(reason);
}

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
    _running = false;
    _negotiated = false;
    if (auto signalling = std::move(_signalling))
        signalling->Dispose();
    if (auto channel = std::move(_channel))
        channel->Close();
    if (_warmUp && Speaker && !_speakerMeter)
        Speaker->Stop();
    _warmUp.reset();
    if (auto capture = std::move(_capture)) {
        _frameSubscription.Reset();
        capture->End();
        capture->Destroy();
    }
    _videoSubscription.Reset();
    _videoTrack.reset();
    _microphoneTrack.reset();
    _peerSubscriptions.Clear();
    if (auto peer = std::move(_peer))
        peer->Close();
}

} // namespace ViviruZI::AiConversation
