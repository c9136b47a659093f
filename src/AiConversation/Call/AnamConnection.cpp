/*
 * Sets up and keeps one call: `Connect` starts the socket and makes the peer connection,
 * `Negotiate` queues the offer, and the answer arrives through `Pump` and `Handle` into
 * `ApplyAnswer`. ICE candidates of either side wait in a queue until the description they belong
 * to has gone ahead of them. `Pump` has to run every frame, since it drains the socket, judges the
 * limits and sends the heartbeats. Handlers and awaits may let `Close` run in between, so `_open`,
 * `_peer` and `_signalling` are looked at again afterwards. Raising `Failed` closes nothing by
 * itself.
 */
#include "AiConversation/Call/AnamConnection.h"

#include "AiConversation/Call/AnamSignalling.h"
#include "AiConversation/CallClock.h"
#include "AiConversation/LogCategories.h"
#include "Core/Async/Waits.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Core/Time/Clock.h"
#include "Engine/Rtc/Send/OneWayWatch.h"

namespace ViviruZI::AiConversation {

namespace {

// For the log only. With "m=video 9 UDP/TLS/RTP/SAVPF 96 97" the payload type is "96", and a later
// "a=rtpmap:96 VP8/90000" gives "VP8/90000"; without that line the result is "payload 96".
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
            // Lines up to and including the video m-line are not searched for a mapping, so one in
            // an audio section before it cannot match.
            continue;
        }
        // The trailing space keeps payload type 9 from matching the mapping of 96.
        auto prefix = "a=rtpmap:" + payloadType + " ";
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
    }
    return payloadType.empty() ? "no video m-line" : "payload " + payloadType;
}

} // namespace

AnamConnection::AnamConnection(SignallingMaker makeSignalling)
    : _makeSignalling(makeSignalling ? std::move(makeSignalling) : [] { return std::make_unique<AnamSignalling>(); })
{
}

AnamConnection::~AnamConnection()
{
    Close();
}

// Works by exclusion, so it is also true before anything was tried: the result means something
// only once a call has ended without media.
bool AnamConnection::NetworkBlocked() const
{
    return !_mediaUpAt && !_answerRefused && !_libraryMissing && !_certificateRefused && !_mediaBroke;
}

std::string AnamConnection::SinceEngine() const
{
    if (!_engineArrival)
        return "?";
    return fmt::format("{:.0f} ms", ToSeconds(CallTime() - *_engineArrival) * 1000);
}

Task<bool> AnamConnection::Connect(AnamEndpoint::EngineSession engine, std::string apiBase, Settings settings)
{
    // `_engine` is never cleared, so an object serves one call: after `Close`, or after a failed
    // attempt, this still returns false, and without raising `Failed`.
    if (_engine)
        co_return false;
    // Keeps the object alive over the waits below, even when the caller lets go of it.
    auto self = shared_from_this();
    _open = true;
    _settings = std::move(settings);
    // Read before `engine` is moved into `_engine`.
    _heartbeat = FromSeconds(engine.HeartbeatSeconds());
    _engineArrival = CallTime();
    _engine = std::move(engine);
    _signalling = _makeSignalling();
    // The socket starts before the peer connection is made, so the two get ready side by side.
    _signalling->Connect(AnamEndpoint::SignallingUrl(*_engine, apiBase));
    std::vector<Engine::IceServer> servers;
    if (_engine->ClientConfig && _engine->ClientConfig->IceServers)
        for (const auto& server : *_engine->ClientConfig->IceServers) {
            servers.push_back({server.Urls, server.Username, server.Credential});
            for (const auto& url : server.Urls)
                _tried.Server(url);
        }
    // Told apart from an offer that the stack would not make: without a connection there is nothing to offer, and an
    // installation without the media stack ends here.
    try {
        // The captures are evaluated here, on the main thread, so the poster belongs to its loop;
        // only the body runs on the worker.
        auto peer = co_await RunOnWorker([servers = std::move(servers), mainThread = MainLoop::Current().GetPoster()] {
            return Engine::PeerConnection::Create(servers, mainThread);
        });
        // Closed while the pipeline was made: it goes again at once, its agent and all.
        if (!_open) {
            peer->Close();
            co_return false;
        }
        _peer = std::move(peer);
        AttachToPeer();
    } catch (const Engine::RtcError& error) {
        // Noted even when the call was closed meanwhile, so that `LibraryMissing` and
        // `NetworkBlocked` still answer rightly; only the message depends on `_open`.
        _libraryMissing = dynamic_cast<const Engine::RtcLibraryMissing*>(&error) != nullptr;
        if (_open)
            Failed.Raise(std::string("could not make the peer connection: ") + error.what());
        co_return false;
    }
    co_return true;
}

void AnamConnection::AttachToPeer()
{
    _peerSubscriptions += _peer->TrackAdded.Subscribe(
        [this](std::shared_ptr<Engine::RemoteTrack> track) { TrackAdded.Raise(std::move(track)); });
    _peerSubscriptions +=
        _peer->LocalCandidate.Subscribe([this](Engine::IceCandidate candidate) { OnLocalIceCandidate(candidate); });
    _peerSubscriptions += _peer->StateChanged.Subscribe([this](Engine::PeerState state) { OnConnectionState(state); });
    _peerSubscriptions +=
        _peer->CertificateRefused.Subscribe([this](const std::string& reason) { OnCertificateRefused(reason); });
    // A part of the call that has failed leaves it without what that part carried: it is not gone on half working.
    _peerSubscriptions += _peer->Broke.Subscribe([this](const std::string& what) {
        if (_open) {
            _mediaBroke = true;
            Failed.Raise("the call's media failed: " + what);
        }
    });

    // The channel and the microphone track are added before `Negotiate` makes the offer, because
    // an offer describes only what the connection holds by then.
    _channel = _peer->CreateDataChannel("session", true);
    _peerSubscriptions += _channel->Opened.Subscribe([] { Log::Info(Logs::Anam, "data channel open"); });
    _peerSubscriptions += _channel->Received.Subscribe([this](std::string message) { OnChannelMessage(message); });
    _microphoneTrack = _peer->AddAudioTrack();
    // Comes last because it subscribes to `_channel`, which must exist by now.
    WatchFarEnd();
}

void AnamConnection::WatchFarEnd()
{
    _peerSubscriptions +=
        _peer->FarEndLeft.Subscribe([this](const std::string& what) { _farEnd.Left(what, CallTime()); });
    _peerSubscriptions += _channel->Opened.Subscribe([this] { _farEnd.ChannelOpened(); });
    // The far end's consent and media would keep such a call up to its cap, the trainee talking to nobody.
    _peerSubscriptions += _peer->OneWay.Subscribe([this](const std::string& path) {
        if (_open)
            Failed.Raise(fmt::format("the avatar service has heard nothing of the trainee for {} s while its own media "
                                     "reach us: the path from {} carries one way",
                                     Engine::OneWayWatch::Limit / 1000, path.empty() ? "the device" : path));
    });
    // Ours closes it without a word (`CloseSignalling`): this is the far end's doing.
    _peerSubscriptions += _channel->Closed.Subscribe([this] {
        // The same event means two things: after the channel has opened it is a goodbye, before
        // that a refusal.
        _farEnd.Left(_farEnd.IsChannelOpen() ? "it closed the data channel" : "it refused the data channel",
                     CallTime());
    });
}

void AnamConnection::CheckFarEnd()
{
    if (!_open || !_peer || !_mediaUpAt || !MayJudge())
        return;
    // Read once, so that both calls below judge by the same count. `MediaUp` is told on each check
    // that gets this far, not just the first.
    const auto packets = _peer->PacketsReceived();
    _farEnd.MediaUp(CallTime(), packets);
    if (auto reason = _farEnd.Check(CallTime(), packets))
        Failed.Raise(*reason);
}

void AnamConnection::OnChannelMessage(const std::string& message)
{
    // This runs inside the channel's callback: an exception from a listener ends here, and costs
    // one message instead of reaching the media stack.
    try {
        ChannelMessage.Raise(message);
    } catch (const std::exception& error) {
        Log::Error(Logs::Anam, "a channel message broke: {}", error.what());
    }
}

Task<bool> AnamConnection::Negotiate()
{
    auto self = shared_from_this();
    if (!_peer)
        co_return false;
    // A transceiver the stack would not add ends the call like an offer it would not make: nothing would go out, and
    // the call would wait for an answer that never comes.
    try {
        if (_settings.ReceiveVideo)
            PreferVideoCodec();
        else
            Log::Info(Logs::Anam, "no video transceiver — ReceiveVideo is off");
    } catch (const Engine::RtcError& error) {
        Failed.Raise(std::string("could not ask for the avatar's video: ") + error.what());
        co_return false;
    }

    std::string offer;
    try {
        offer = co_await _peer->CreateOffer();
    } catch (const Engine::RtcError& error) {
        Failed.Raise(std::string("could not make an offer: ") + error.what());
        co_return false;
    }
    // `Close` during the wait has taken `_peer` away, and the next step would use it. The check
    // after the local description guards `_engine`'s offer from going out for a closed call.
    if (!_open)
        co_return false;
    try {
        co_await _peer->SetLocalDescription(Engine::SdpType::Offer, offer);
    } catch (const Engine::RtcError& error) {
        Failed.Raise(std::string("could not apply the offer: ") + error.what());
        co_return false;
    }
    if (!_open)
        co_return false;
    Send(AnamSignalling::ActionOffer,
         JsonObject{{"connectionDescription", JsonObject{{"sdp", offer}, {"type", "offer"}}},
                    {"userUid", _engine->SessionId}});
    // The stack may hand over candidates before it has told us that the offer is set: a service drops candidates that
    // come before the offer.
    _offerQueued = true;
    // `_offerQueued` must already be set, or `OnLocalIceCandidate` would hold each one again. The
    // exchange empties the member first, so the loop runs over a list that nothing else changes.
    for (const auto& candidate : std::exchange(_heldCandidates, {}))
        OnLocalIceCandidate(candidate);
    // Until this is set `Pump` sends no heartbeat. With an interval of 5 s and an offer queued at
    // 12 s, the first is due at 17 s.
    _nextHeartbeat = CallTime() + _heartbeat;
    Log::Info(Logs::Anam, "offer queued {} after the engine session — it goes out when the socket opens",
              SinceEngine());
    co_return true;
}

// Reorders the codecs without dropping one, so the service can still choose another. With "vp8"
// preferred, VP9, VP8, H264 becomes VP8, VP9, H264: case is ignored, and the order within each
// group stays.
void AnamConnection::PreferVideoCodec()
{
    auto codecs = Engine::PeerConnection::VideoReceiveCodecs();
    const auto& preferred = _settings.PreferredVideoCodec;
    if (preferred.empty() || codecs.empty()) {
        _peer->AddVideoReceiver();
        return;
    }
    std::vector<std::string> matching;
    std::vector<std::string> rest;
    for (const auto& codec : codecs)
        (ContainsIgnoreCase(codec, preferred) ? matching : rest).push_back(codec);
    if (matching.empty()) {
        Log::Warning(Logs::Anam, "no video codec matches '{}' — leaving the default", preferred);
        _peer->AddVideoReceiver();
        return;
    }
    matching.insert(matching.end(), rest.begin(), rest.end());
    _peer->AddVideoReceiver(matching);
    Log::Info(Logs::Anam, "video codec preference: {} first of {} (None)", preferred, codecs.size());
}

Task<> AnamConnection::AwaitSocket(CancellationToken token)
{
    auto self = shared_from_this();
    // Ends when the socket opens, faults or is disposed, or when the limit is up. After a stall
    // `MayJudge` stretches the limit: a single frame of 16 s does not fail the call before the
    // socket has had `StallGrace` to show that it opened. `Pump` must go on running meanwhile, as
    // it notes the stalls.
    for (const auto since = CallTime(); _signalling && !_signalling->IsOpen() && !_signalling->Fault() &&
                                        (CallTime() - since < SocketOpenLimit || !MayJudge());) {
        co_await NextFrame(token);
        if (!_open)
            co_return;
    }
    // Closed while waiting: no failure to report.
    if (!_signalling)
        co_return;
    if (_signalling->IsOpen()) {
        // Starts the time limit for the answer: `CheckLimits` does not judge a missing answer
        // while this is unset.
        _socketOpened = CallTime();
        Log::Info(Logs::Anam, "the socket opened {} after the engine session — the offer was already waiting on it",
                  SinceEngine());
        co_return;
    }
    Failed.Raise("the signalling socket would not open: " + _signalling->Fault().value_or("timed out"));
}

// Wraps the payload in the envelope that `Handle` reads on the way in. Without a socket the
// message is dropped silently, so callers need not check for one.
void AnamConnection::Send(const std::string& action, JsonValue payload)
{
    if (_signalling)
        _signalling->Send(JsonValue(JsonObject{{"actionType", action},
                                               {"sessionId", _engine ? _engine->SessionId : std::string()},
                                               {"payload", std::move(payload)}})
                              .Dump());
}

// The payload goes out as a JSON string, not as an object; the heartbeat sends an empty one.
void AnamConnection::SendRaw(const std::string& action, const std::string& payload)
{
    Send(action, JsonValue(payload));
}

void AnamConnection::Handle(const std::string& envelope)
{
    auto message = JsonValue::TryParse(envelope);
    if (!message || !message->IsObject())
        return;
    // Lowered so that the service's spelling does not matter; the constants compared below have to
    // be lower case to match.
    auto action = ToLower((*message)["actionType"].ToText());
    const auto& payload = (*message)["payload"];
    if (action == AnamSignalling::ActionHeartbeat)
        return;
    if (action == AnamSignalling::ActionAnswer)
        ApplyAnswer(payload).Forget();
    else if (action == AnamSignalling::ActionIceCandidate)
        ApplyRemoteCandidate(payload);
    else
        Notice.Raise({std::move(action), payload, envelope});
}

// Takes the payload by value: `Handle` does not wait for this task, and its parsed message is gone
// when it returns.
Task<> AnamConnection::ApplyAnswer(JsonValue payload)
{
    auto self = shared_from_this();
    const auto* description = payload.Find("connectionDescription");
    // The description may be nested under "connectionDescription" or be the payload itself.
    auto sdp = (description ? *description : payload)["sdp"].ToText();
    if (sdp.empty()) {
        Failed.Raise("the answer carried no sdp");
        co_return;
    }
    // A second answer is ignored. `_answerApplying` is never set back, so this holds after a
    // failed one too.
    if (_answerApplying || _negotiated || !_peer)
        co_return;
    // Also stops the limit for a missing answer in `CheckLimits`, which would otherwise run on
    // while the stack works.
    _answerApplying = true;
    Log::Info(Logs::Anam, "video codec in use: {}", VideoCodecOf(sdp));
    _tried.TheirsIn(sdp);
    if (!WeighAnswer(sdp))
        co_return;
    try {
        // Started here but awaited only after the held candidates have been passed on.
        auto applying = _peer->SetRemoteDescription(Engine::SdpType::Answer, sdp);
        // The stack takes what it is asked in the order asked, so the candidates that came before the answer go in
        // behind it now, in the order they came: the agent checks them as soon as it has the answer, not a turn of the
        // main thread after it.
        _answerHandedOver = true;
        for (const auto& candidate : std::exchange(_earlyCandidates, {}))
            AddRemoteCandidate(candidate);
        co_await applying;
    } catch (const Engine::RtcError& error) {
        Failed.Raise(std::string("could not apply the answer: ") + error.what());
        co_return;
    }
    if (!_open || !_peer)
        co_return;
    // Set before `Negotiated` is raised, so that its listeners find `IsConnected` true.
    // `_connectedAt` starts the limit for the media.
    _negotiated = true;
    _connectedAt = CallTime();
    Log::Info(Logs::Anam, "negotiated {} after the engine session", SinceEngine());
    Negotiated.Raise();
}

void AnamConnection::ApplyRemoteCandidate(const JsonValue& payload)
{
    auto text = payload["candidate"].ToText();
    // In trickle ICE an empty candidate marks the end of the list; there is no address in it to
    // add.
    if (text.empty())
        return;
    _tried.Theirs(text);
    Engine::IceCandidate candidate{text, std::nullopt, std::nullopt};
    // A field that is missing or of another type stays absent. An index defaulted to 0 would name
    // the first media section instead.
    if (payload["sdpMid"].IsString())
        candidate.SdpMid = payload["sdpMid"].AsString();
    if (payload["sdpMLineIndex"].IsInteger())
        candidate.SdpMLineIndex = payload["sdpMLineIndex"].AsInt();
    if (!_answerHandedOver)
        _earlyCandidates.push_back(candidate);
    else
        AddRemoteCandidate(candidate);
}

// A refused candidate is only logged, since another may still connect. Catching it here also keeps
// a bad held candidate from being reported by `ApplyAnswer` as a failed answer.
void AnamConnection::AddRemoteCandidate(const Engine::IceCandidate& candidate)
{
    try {
        _peer->AddRemoteCandidate(candidate);
    } catch (const Engine::RtcError& error) {
        Log::Warning(Logs::Anam, "a remote candidate was refused: {}", error.what());
    }
}

void AnamConnection::OnLocalIceCandidate(const Engine::IceCandidate& candidate)
{
    if (candidate.Candidate.empty())
        return;
    _tried.Ours(candidate.Candidate);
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

void AnamConnection::OnConnectionState(Engine::PeerState state)
{
    Log::Info(Logs::Anam, "connection {} ({} after the engine session)", Engine::NameOf(state), SinceEngine());
    // Only the first time counts: a connection that recovers later raises no second `MediaUp`. The
    // time is wall time, not to be compared with the `CallTime` values.
    if (state == Engine::PeerState::Connected && !_mediaUpAt) {
        _mediaUpAt = Clock::WallTime();
        MediaUp.Raise();
    } else if (state == Engine::PeerState::Failed) {
        // Logged before the event, as a listener that closes the call takes `_peer` and its list
        // of problems away.
        TellIceProblems();
        Dropped.Raise();
    }
}

void AnamConnection::TellIceProblems() const
{
    if (_peer)
        for (const auto& problem : _peer->IceProblems())
            Log::Warning(Logs::Anam, "against the connection: {}", problem);
    Log::Warning(Logs::Anam, "tried for the connection: {}", _tried.Describe());
}

// Whoever changed the answer on its way may hold the certificate that was presented: nothing has gone to it, and
// nothing may.
void AnamConnection::OnCertificateRefused(const std::string& reason)
{
    // Set whether or not the call is still open, so that `NetworkBlocked` does not blame the
    // network for it.
    _certificateRefused = true;
    if (_open)
        Failed.Raise("the far end's certificate is not the one its answer names (" + reason +
                     ") — the call could be overheard, so it ends");
}

// True as long as no stall was seen. After one that ended at 30.0 s, it is true again from 30.5 s.
bool AnamConnection::MayJudge() const
{
    return !_lookingSince || CallTime() - *_lookingSince >= StallGrace;
}

void AnamConnection::CheckLimits()
{
    if (_mediaUpAt || !_open || !MayJudge())
        return;
    // Two limits follow one another. A socket that opened at 3 s gives the answer until 23 s; an
    // answer applied at 5 s gives the media until 25 s.
    if (!_negotiated && !_answerApplying && _socketOpened && CallTime() - *_socketOpened >= ConnectLimit)
        Failed.Raise(fmt::format("the avatar service never answered the offer ({:.0f} s)", ToSeconds(ConnectLimit)));
    else if (_negotiated && _peer && _connectedAt && CallTime() - *_connectedAt >= ConnectLimit) {
        TellIceProblems();
        Failed.Raise(fmt::format("the connection never came up: it stayed {} for {:.0f} s",
                                 Engine::NameOf(_peer->State()), ToSeconds(ConnectLimit)));
    }
}

void AnamConnection::Pump()
{
    const auto now = CallTime();
    // Measured before the early returns, so the time between pumps is known even when there is no
    // socket. Pumps at 10.0 s and 12.5 s are a stall, and limits are judged again from 13.0 s.
    if (_lastPump && now - *_lastPump >= StallGap)
        _lookingSince = now;
    _lastPump = now;
    if (!_open || !_signalling)
        return;
    // What has come goes in before any limit is judged: an answer that waits on the socket when its time is up, after
    // a long frame, is in time.
    while (auto message = _signalling ? _signalling->TryReceive() : std::nullopt) {
        // Listeners may close the call in here, so both `_open` and the socket are checked again
        // before the next message is taken.
        Handle(*message);
        if (!_open)
            return;
    }
    if (!_signalling)
        return;
    // Looked at after the messages, so that what arrived before the socket failed still counts.
    if (auto fault = _signalling->Fault()) {
        // A socket that never opened, such as one whose certificate was refused, did not drop.
        Failed.Raise(
            (_signalling->HasOpened() ? "the signalling socket dropped: " : "the signalling socket would not open: ") +
            *fault);
        return;
    }
    CheckLimits();
    if (!_open || !_signalling)
        return;
    // After the socket's fault: a service that has lost the socket closes its end of the call too.
    CheckFarEnd();
    if (!_open || !_signalling)
        return;
    if (_signalling->IsOpen() && _nextHeartbeat && CallTime() >= *_nextHeartbeat) {
        // Counted from now, not from the time that was due: after a long stall one heartbeat goes
        // out, not one for each interval missed.
        _nextHeartbeat = CallTime() + _heartbeat;
        SendRaw(AnamSignalling::ActionHeartbeat, "");
    }
}

void AnamConnection::CloseSignalling()
{
    // Cleared first, so that whatever the closing below sets off finds the call closed and raises
    // no `Failed`.
    _open = false;
    _negotiated = false;
    // A candidate handled after this is held again instead of being passed to a `_peer` that
    // `Close` may have released.
    _answerHandedOver = false;
    // Taken out of the member before it is disposed, so a repeated or nested call finds nothing
    // left to do.
    if (auto signalling = std::move(_signalling))
        signalling->Dispose();
    if (auto channel = std::move(_channel))
        channel->Close();
}

void AnamConnection::Close()
{
    CloseSignalling();
    _microphoneTrack.reset();
    // The handlers go before the peer closes, so the state changes of its closing reach no
    // listener, and none that captured `this` is left behind.
    _peerSubscriptions.Clear();
    if (auto peer = std::move(_peer))
        peer->Close();
}

} // namespace ViviruZI::AiConversation
