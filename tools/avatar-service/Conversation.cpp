/*
 * Plays one scripted call, from the signalling on its socket to the recording of the trainee.
 * `Attach` starts the socket and a timer; messages from the socket lead to `Answer`, which has the
 * far end answer the offer. From then on the ticks of the timer send voice, take in what the
 * trainee said and move the script through its phases. `Speak` fills a queue of samples and a
 * queue of lines side by side, and `PushVoice` drains both. `Finish` closes everything once,
 * whether the socket stopped or the script dropped it.
 */
#include "Conversation.h"

#include "Face.h"
#include "LogCategories.h"
#include "Speech.h"

#include "Core/Async/MainLoop.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Audio/WavFile.h"

#include <cmath>
#include <sstream>

namespace ViviruZI::AvatarService {
namespace {

constexpr int BlockSamples = Speech::SampleRate / 50; // 20 ms
// Must stay the duration of `BlockSamples`: blocks are counted by this period, so a mismatch would
// make the voice run ahead of the clock or fall behind it.
constexpr Duration BlockPeriod = 20ms;
constexpr Duration PicturePeriod = 66ms;
constexpr float TraineeSpeechFloor = 0.02f;
constexpr Duration TraineeTurnSilence = 700ms;
// Measured from the first speech to the moment the trainee last fell quiet, so pauses in between
// count as part of it.
constexpr Duration TraineeTurnLeast = 300ms;
// How long a conversation that has no socket yet keeps its slot.
constexpr Duration SocketWait = 30s;

JsonValue SpeechEvent(const std::string& role, const std::string& content, const std::string& messageId, bool last)
{
    return JsonObject{
        {"event_type", "speechText"},
        {"data", JsonObject{{"content", content}, {"role", role}, {"message_id", messageId}, {"end_of_speech", last}}}};
}

// The root mean square of the samples: a steady 0.5 gives 0.5, and a sine with a peak of 0.3 about
// 0.21. An empty span gives 0 instead of a division by zero.
float LevelOf(std::span<const float> samples)
{
    if (samples.empty())
        return 0;
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

/// A line cut into fragments of a few words, the first without a leading space.
std::vector<std::string> FragmentsOf(const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> fragments;
    std::string word;
    int inFragment = 0;
    while (words >> word) {
        // A fragment takes three words, and the later ones carry the space that parts them: "one
        // two three four" becomes "one two three" and " four", which join up to the line again. A
        // blank line gives no fragments.
        if (fragments.empty() || inFragment == 3) {
            fragments.push_back(fragments.empty() ? word : " " + word);
            inFragment = 1;
        } else {
            fragments.back() += " " + word;
            ++inFragment;
        }
    }
    return fragments;
}

} // namespace

std::int64_t WallMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::WallTime().time_since_epoch()).count();
}

Conversation::Conversation(std::string sessionId, std::string attemptId, ConversationScript script,
                           std::filesystem::path recordingFile, std::shared_ptr<FarEnd> farEnd)
    : _sessionId(std::move(sessionId)),
      _attemptId(std::move(attemptId)),
      _script(std::move(script)),
      _recordingFile(std::move(recordingFile)),
      _far(std::move(farEnd))
{
}

// A conversation holds its slot for 30 seconds while it waits for its socket, and after that only
// if the socket has come. Once it has ended it holds none.
bool Conversation::HoldsSlot() const
{
    return !_ended && (_socket || Clock::Now() - _created < SocketWait);
}

void Conversation::Attach(std::shared_ptr<WebSocket> socket)
{
    // The first socket stays for good; a second one, or one that comes after the end, is not
    // started here.
    if (_socket || _ended)
        return;
    _socket = std::move(socket);
    _socketOpened = Clock::Now();
    // The conversation owns the socket, so callbacks that owned the conversation in turn would
    // keep both alive for ever.
    std::weak_ptr<Conversation> weak = weak_from_this();
    _socket->Start({
        .Received =
            [weak](std::string text) {
                if (auto self = weak.lock())
                    self->OnMessage(text);
            },
        .Stopped =
            [weak](std::optional<std::string>) {
                if (auto self = weak.lock())
                    self->Finish();
            },
        .Deliver = [poster = MainLoop::Current().GetPoster()](std::function<void()> call) { poster.Post(call); },
    });
    // The ticks begin with the socket, before any offer, so a scripted drop of the socket also
    // works in a call that never gets media.
    Arm();
}

void Conversation::Talk(std::string line)
{
    _talks.push_back(line);
    // Read when the greeting is due: a line that arrives before then replaces the script's first
    // line, while a later one is spoken in addition to it.
    _talked = true;
    Speak(std::move(line)).Forget();
}

JsonValue Conversation::Describe() const
{
    JsonArray talks;
    for (const auto& line : _talks)
        talks.emplace_back(line);
    JsonArray events;
    for (const auto& event : _events)
        events.emplace_back(event);
    // The recording is named only after the end, since `Finish` writes it. A click time from the
    // far end goes before the one noted here when the block was handed over.
    JsonObject description{
        {"sessionId", _sessionId},
        {"attemptId", _attemptId},
        {"ended", _ended},
        {"heartbeats", _heartbeats},
        {"offerNamedTheSession", _offerNamedUs},
        {"answerShape", _script.AnswerShape},
        {"traineeTurns", _traineeTurns},
        {"talks", std::move(talks)},
        {"events", std::move(events)},
        {"recording", _ended ? JsonValue(_recordingFile.string()) : JsonValue()},
        {"clickSentAt", _far->ClickedAt() ? _far->ClickedAt() : _clickSentAt},
        {"traineeOnsets", JsonArray(_traineeOnsets.begin(), _traineeOnsets.end())},
        {"socketClosedAt", _socketClosedAt},
        {"candidateBeforeOffer", _candidateBeforeOffer},
        {"farEndCandidates", JsonArray(_farEndCandidates.begin(), _farEndCandidates.end())},
    };
    // The far end adds its own entries to the same object.
    _far->Describe(description);
    return description;
}

void Conversation::OnMessage(const std::string& text)
{
    // Text that is not a JSON object is dropped without a reply, and so is an action that none of
    // the branches below knows.
    auto message = JsonValue::TryParse(text);
    if (!message || !message->IsObject())
        return;
    // Lower case lets "iceCandidate" and "icecandidate" take the same branch.
    auto action = ToLower((*message)["actionType"].ToText());
    const auto& payload = (*message)["payload"];
    if (action == "heartbeat") {
        ++_heartbeats;
    } else if (action == "offer") {
        _offerSeen = true;
        _offerNamedUs = payload["userUid"].ToText() == _sessionId && (*message)["sessionId"].ToText() == _sessionId;
        Answer(payload["connectionDescription"]["sdp"].ToText()).Forget();
    } else if (action == "icecandidate") {
        // Once true it stays true, even when the offer follows.
        _candidateBeforeOffer = _candidateBeforeOffer || !_offerSeen;
        TakeCandidate(payload);
    }
}

void Conversation::TakeCandidate(const JsonValue& payload)
{
    if (_script.WithholdCandidates)
        return;
    Engine::IceCandidate candidate{payload["candidate"].ToText(), std::nullopt, std::nullopt};
    if (payload["sdpMid"].IsString())
        candidate.SdpMid = payload["sdpMid"].AsString();
    if (payload["sdpMLineIndex"].IsInteger())
        candidate.SdpMLineIndex = payload["sdpMLineIndex"].AsInt();
    // An empty candidate names no address to try; WebRTC uses it to mark the end of the
    // candidates.
    if (candidate.Candidate.empty())
        return;
    // Candidates that come before the offer is applied wait for it, here or at the far end.
    if (!_remoteApplied && !_takesCandidates) {
        _earlyCandidates.push_back(candidate);
        return;
    }
    // A refused candidate is only logged, as the call may still connect through another.
    try {
        _far->AddRemoteCandidate(candidate);
    } catch (const Engine::RtcError& error) {
        Log::Warning(Logs::AvatarService, "a candidate was refused: {}", error.what());
    }
}

Task<> Conversation::Answer(std::string offer)
{
    // Only the first offer that gets past this line is answered. `_answering` is not taken back,
    // so a later offer is ignored even when the first one failed.
    if (_answering || offer.empty() || _script.Silent)
        co_return;
    _answering = true;
    // Keeps the conversation alive while the coroutine waits for the far end.
    auto self = shared_from_this();
    std::weak_ptr<Conversation> weak = self;
    // Subscribed before the far end is asked to answer, so that candidates it finds while
    // answering are not missed.
    _subscriptions += _far->LocalCandidate.Subscribe([weak](Engine::IceCandidate candidate) {
        auto conversation = weak.lock();
        if (!conversation || conversation->_script.WithholdCandidates)
            return;
        if (conversation->_script.HostNames)
            candidate.Candidate = conversation->_hostNames.Hide(candidate.Candidate);
        conversation->_farEndCandidates.push_back(candidate.Candidate);
        conversation->Send("icecandidate", JsonObject{{"candidate", candidate.Candidate},
                                                      {"sdpMid", candidate.SdpMid},
                                                      {"sdpMLineIndex", candidate.SdpMLineIndex}});
    });
    std::string answer;
    try {
        // The answer is asked for here but awaited only after the early candidates are handed
        // over, so that a far end that holds them itself gets them while it is still answering.
        auto answering = _far->Answer(offer);
        if (_far->HoldsEarlyCandidates()) {
            // Set before the loop, or `TakeCandidate` would put the candidates back into the queue
            // that they came from.
            _takesCandidates = true;
            for (const auto& candidate : std::exchange(_earlyCandidates, {}))
                TakeCandidate(JsonObject{{"candidate", candidate.Candidate},
                                         {"sdpMid", candidate.SdpMid},
                                         {"sdpMLineIndex", candidate.SdpMLineIndex}});
        }
        answer = co_await answering;
    } catch (const std::exception& error) {
        Log::Error(Logs::AvatarService, "the offer could not be answered: {}", error.what());
        co_return;
    }
    // The conversation may have ended during the wait; nothing may be sent or changed then.
    if (_ended)
        co_return;
    if (_script.HostNames)
        answer = _hostNames.Hide(answer);
    // Candidates inside the answer are noted in the form of those sent one by one: "a=candidate:1
    // ..." loses its "a=" and becomes "candidate:1 ...".
    for (const auto& line : Split(answer, '\n'))
        if (line.starts_with("a=candidate:"))
            _farEndCandidates.push_back(Trim(line.substr(2)));
    // From here `TakeCandidate` passes candidates straight on, so this comes before the loop that
    // empties the queue.
    _remoteApplied = true;
    for (const auto& candidate : std::exchange(_earlyCandidates, {}))
        TakeCandidate(JsonObject{{"candidate", candidate.Candidate},
                                 {"sdpMid", candidate.SdpMid},
                                 {"sdpMLineIndex", candidate.SdpMLineIndex}});
    JsonValue description = JsonObject{{"sdp", answer}, {"type", "answer"}};
    // The script picks the shape of the payload: "flat" puts `sdp` and `type` directly in it, and
    // any other value wraps them in `connectionDescription`.
    Send("answer",
         _script.AnswerShape == "flat" ? description : JsonValue(JsonObject{{"connectionDescription", description}}));
    Send("sessionready", "");
}

void Conversation::Send(const std::string& action, JsonValue payload)
{
    // Without a socket the message is dropped, not kept for later.
    if (_socket)
        _socket->Send(
            JsonValue(JsonObject{{"actionType", action}, {"sessionId", _sessionId}, {"payload", std::move(payload)}})
                .Dump());
}

void Conversation::SendEvent(JsonValue event)
{
    _far->SendEvent(event.Dump());
}

void Conversation::SendSpeech(const std::string& role, const std::string& content, const std::string& messageId,
                              bool last)
{
    SendEvent(SpeechEvent(role, content, messageId, last));
}

Task<> Conversation::Speak(std::string line)
{
    auto self = shared_from_this();
    // Counted while the speech is rendered, when neither queue shows the line yet; without it
    // `Advance` could take the persona for silent and move on.
    ++_rendering;
    std::vector<float> samples;
    try {
        samples = co_await Speech::Render(line);
    } catch (const std::exception& error) {
        Log::Error(Logs::AvatarService, "the persona could not speak: {}", error.what());
    }
    // Reached after a failure too, because the exception is caught above. The samples are then
    // empty and the line is left out.
    --_rendering;
    if (_ended || samples.empty())
        co_return;
    // The line and its samples are queued with no wait between them, so both queues keep the same
    // order even when several lines are rendered at once. The sample count leaves out the pause
    // that follows.
    _lines.push_back({"persona-" + std::to_string(++_messages), FragmentsOf(line), samples.size()});
    _pendingVoice.insert(_pendingVoice.end(), samples.begin(), samples.end());
    // A short pause between lines.
    _pendingVoice.insert(_pendingVoice.end(), BlockSamples * 10, 0.0f);
    _lines.back().Samples = samples.size();
}

void Conversation::Arm()
{
    std::weak_ptr<Conversation> weak = weak_from_this();
    // Each timer fires once and arms the next, until one finds the conversation ended or gone.
    // Half a block's period keeps a block from waiting much beyond the moment it is due.
    _tick = MainLoop::Current().After(BlockPeriod / 2, [weak] {
        if (auto self = weak.lock(); self && !self->_ended) {
            self->Tick();
            self->Arm();
        }
    });
}

void Conversation::Tick()
{
    auto now = Clock::Now();
    if (_script.DropSocketAfterSeconds && _socketOpened &&
        now - *_socketOpened > FromSeconds(*_script.DropSocketAfterSeconds)) {
        // Noted before the socket closes, so the description tells a scripted drop from an
        // ordinary end.
        _events.emplace_back("dropped the socket");
        _socket->Close(1011, "the engine went away");
        Finish();
        return;
    }
    // Set once. The click, the larger picture, the warning, the flood and the end of the session
    // are all timed from this moment, not from the opening of the socket.
    if (!_mediaUp && _far->IsUp()) {
        _mediaUp = now;
        _phase = Phase::Greeting;
        _phaseSince = now;
    }
    PushVoice(now);
    // Comes before `Advance`, so that a turn found now is acted on in the same tick.
    Listen();
    if (_mediaUp)
        Advance(now);
}

void Conversation::PushVoice(TimePoint now)
{
    if (!_remoteApplied)
        return;
    if (!_voiceStart)
        _voiceStart = now;
    // Counted from a fixed start, so a late tick catches up and delays do not add up: 65 ms after
    // the start 3 blocks are due, and if 1 has gone out, 2 follow at once.
    long due = static_cast<long>((now - *_voiceStart) / BlockPeriod);
    std::vector<float> block(BlockSamples);
    for (; _blocksSent < due; ++_blocksSent) {
        std::fill(block.begin(), block.end(), 0.0f);
        for (auto& sample : block) {
            // With nothing left to say the rest of the block stays silent, so the far end gets an
            // unbroken stream.
            if (_pendingVoice.empty())
                break;
            sample = _pendingVoice.front();
            _pendingVoice.pop_front();
        }
        // The click goes out with a single block, as the time noted below rules out a second one.
        bool click = _script.ClickAtSeconds && !_clickSentAt && _mediaUp &&
                     now - *_mediaUp >= FromSeconds(*_script.ClickAtSeconds);
        if (click)
            _clickSentAt = WallMilliseconds();
        _voiceLevel = LevelOf(block);
        _far->PushVoice(block, click);
        if (_lines.empty())
            continue;
        auto& line = _lines.front();
        if (line.FragmentsSent == 0 && !line.Fragments.empty()) {
            SendEvent(JsonObject{{"event_type", "reasoningText"}, {"data", JsonObject{{"content", "I answer."}}}});
        }
        // Capped at the line's length, because the last block usually reaches beyond it.
        line.Played = std::min(line.Samples, line.Played + BlockSamples);
        // Each fragment goes out as its share of the line begins to sound.
        while (line.FragmentsSent < line.Fragments.size() &&
               line.Played * line.Fragments.size() >= line.FragmentsSent * line.Samples) {
            bool last = line.FragmentsSent + 1 == line.Fragments.size();
            // The last fragment carries `end_of_speech`, so it waits for the whole line to have
            // sounded. With 4 fragments over 4000 samples, the first goes out at once, the next
            // two from 1000 and 2000 samples played, and the last at 4000.
            if (last && line.Played < line.Samples)
                break;
            SendSpeech("persona", line.Fragments[line.FragmentsSent], line.MessageId, last);
            ++line.FragmentsSent;
        }
        if (line.Played >= line.Samples && line.FragmentsSent == line.Fragments.size())
            _lines.pop_front();
    }
    // At most one picture per period, about 15 a second, however often the ticks come.
    if (_far->TakesPictures() && now - _lastPicture >= PicturePeriod && _mediaUp) {
        _lastPicture = now;
        bool grown = now - *_mediaUp > FromSeconds(_script.ResizeAfterSeconds);
        _far->PushPicture(Face::Draw(grown ? 400 : 320, grown ? 300 : 240, _voiceLevel, ToSeconds(now - *_mediaUp)));
    }
}

void Conversation::Listen()
{
    auto heard = _far->TakeTrainee();
    _traineeOnsets.insert(_traineeOnsets.end(), heard.Onsets.begin(), heard.Onsets.end());
    float level = 0;
    // A far end may report a level instead of samples. The recording then gets nothing, and onsets
    // come only from the far end's own list.
    if (heard.Level) {
        level = *heard.Level;
    } else {
        if (heard.Samples.empty())
            return;
        _recording.insert(_recording.end(), heard.Samples.begin(), heard.Samples.end());
        level = LevelOf(heard.Samples);
        // An onset is a jump from near silence to a loud sound between two readings: 0.01 and then
        // 0.15 counts, but 0.01, 0.05 and 0.15 does not.
        if (level > 0.1f && _traineeLevel < 0.02f)
            _traineeOnsets.push_back(WallMilliseconds());
    }
    // Kept in every phase, so that the next reading is compared with the one just before it.
    _traineeLevel = level;

    // A turn of the trainee: some speech, then a silence. The persona's own turn does not count.
    if (_phase != Phase::Listening)
        return;
    auto now = Clock::Now();
    if (level > TraineeSpeechFloor) {
        if (!_traineeSpeakingSince) {
            _traineeSpeakingSince = now;
            SendEvent(JsonObject{{"event_type", "userSpeechStarted"}});
        }
        // Speech that resumes cancels the silence, so a short pause does not end the turn.
        _traineeQuietSince.reset();
    } else if (_traineeSpeakingSince && !_traineeQuietSince) {
        _traineeQuietSince = now;
    }
    // Speech from 1.0 s to 1.5 s followed by silence becomes a turn once 2.2 s has passed. With
    // speech of only 0.2 s the same silence is not enough.
    if (_traineeSpeakingSince && _traineeQuietSince && now - *_traineeQuietSince > TraineeTurnSilence &&
        *_traineeQuietSince - *_traineeSpeakingSince > TraineeTurnLeast)
        _traineeSpoke = true;
}

void Conversation::Advance(TimePoint now)
{
    // The persona is done only when no line is being rendered, announced or played. The pause
    // queued after a line counts as well, so the next phase starts after it.
    bool quiet = _pendingVoice.empty() && _lines.empty() && _rendering == 0;
    auto since = ToSeconds(now - *_mediaUp);
    // This step and the two after it run in any phase, and each has a flag that keeps it from
    // happening again on the next tick.
    if (_script.WarningAfterSeconds && !_warningSent && since > *_script.WarningAfterSeconds) {
        _warningSent = true;
        Send("warning", _script.WarningText);
    }
    if (_script.FloodFragments && !_floodSent && since > _script.FloodAfterSeconds) {
        _floodSent = true;
        _events.emplace_back("flooded");
        std::string words;
        for (int word = 0; word < _script.FloodWords; ++word)
            words += " flood";
        _far->Flood(SpeechEvent("persona", words, "flood", false).Dump(), *_script.FloodFragments);
    }
    if (_script.EndSessionAfterSeconds && !_endSessionSent && since > *_script.EndSessionAfterSeconds) {
        _endSessionSent = true;
        _events.emplace_back("ended the session");
        Send("endsession", _script.EndSessionReason);
    }
    switch (_phase) {
    case Phase::Waiting: break;
    case Phase::Greeting:
        if (now - _phaseSince < FromSeconds(_script.GreetAfterSeconds))
            break;
        // An opening line sent by the player greets in place of the script's.
        if (!_talked && !_script.Persona.empty())
            Speak(_script.Persona[0]).Forget();
        // The script's first line is passed over even when the player's opening line took its
        // place.
        _nextPersonaLine = 1;
        _phase = Phase::Speaking;
        break;
    case Phase::Speaking:
        if (!quiet)
            break;
        // After the last line there is nothing to wait for, so the call goes on to hanging up
        // without listening again. An empty script comes here as well.
        if (_nextPersonaLine >= _script.Persona.size()) {
            _phase = Phase::HangingUp;
            _phaseSince = now;
            break;
        }
        _phase = Phase::Listening;
        _phaseSince = now;
        // Cleared on entry, so that speech from an earlier turn cannot answer this line.
        _traineeSpoke = false;
        _traineeSpeakingSince.reset();
        _traineeQuietSince.reset();
        break;
    case Phase::Listening:
        // The script moves on at the trainee's turn or when the wait runs out. In the second case
        // no user text is sent and no turn is counted.
        if (!_traineeSpoke && now - _phaseSince < FromSeconds(_script.WaitForTraineeSeconds))
            break;
        if (_traineeSpoke) {
            ++_traineeTurns;
            auto id = "user-" + std::to_string(++_messages);
            // The words come from the script, not from the sound: the trainee's speech decides
            // only when they are sent.
            auto fragments = FragmentsOf(_script.TraineeText);
            for (size_t i = 0; i < fragments.size(); ++i)
                SendSpeech("user", fragments[i], id, i + 1 == fragments.size());
            SendEvent(JsonObject{{"event_type", "userSpeechEnded"}});
            TraineeTurn.Raise();
        }
        // The index is in range, because `Speaking` leads to `Listening` only while a line is
        // left.
        Speak(_script.Persona[_nextPersonaLine++]).Forget();
        _phase = Phase::Speaking;
        break;
    case Phase::HangingUp:
        // Without `HangUp` the script rests in this phase until the socket stops or is dropped.
        if (!_script.HangUp || now - _phaseSince < 500ms)
            break;
        _events.emplace_back("called end_conversation");
        SendEvent(JsonObject{{"event_type", "toolCallStarted"},
                             {"data", JsonObject{{"tool_name", "end_conversation"}, {"tool_call_id", "hang-up"}}}});
        _phase = Phase::Done;
        break;
    case Phase::Done: break;
    }
}

void Conversation::Finish()
{
    // Closing the socket below can bring its `Stopped` callback back here, so the flag is checked
    // and set before anything is closed.
    if (_ended)
        return;
    _ended = true;
    _tick.Reset();
    _subscriptions.Clear();
    _socketClosedAt = WallMilliseconds();
    _far->Close();
    if (_socket)
        _socket->Close();
    // An empty path means that no recording is wanted.
    if (auto* home = &_recordingFile; !home->empty()) {
        try {
            Engine::WavFile::WriteMono(*home, _recording, Speech::SampleRate);
        } catch (const std::exception& error) {
            Log::Error(Logs::AvatarService, "the recording could not be written: {}", error.what());
        }
    }
    // Raised last, when the closing time is set and the writing of the recording is over, so that
    // a listener finds the final state.
    Ended.Raise();
}

} // namespace ViviruZI::AvatarService
