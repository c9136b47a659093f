/*
 * Turns what the service sends into transcript events, notices and an ending. Socket notices and
 * channel messages come in separately, but a hang-up from either goes through RequestHangUp, which
 * settles the ending, while TickHangUp ends the call later, once the goodbye is over. The
 * countdown ends it through the same EndCall. The opening line runs as a coroutine beside this: it
 * holds the microphone until the line is sent, given up or timed out, and then checks whether the
 * persona's captions carried it.
 */
#include "AiConversation/AnamSession.h"

#include "AiConversation/AnamError.h"
#include "AiConversation/Call/AnamSignalling.h"
#include "AiConversation/CallClock.h"
#include "AiConversation/Conversation/ServiceEvents.h"
#include "AiConversation/LogCategories.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Core/Time/DateTime.h"

#include <array>

// What the session does with what the service tells it: transcript turns, notices, the hang-up, the countdown, the
// opening line and the ending.
namespace ViviruZI::AiConversation {

using namespace ServiceEvents;

// The known actions are tested first; only then is the whole envelope searched for the hang-up
// tool's name, so a warning that mentions the tool does not hang up.
void AnamSession::OnSocketNotice(const SignallingNotice& notice)
{
    const auto& [action, payload, envelope] = notice;
    if (action == AnamSignalling::ActionSessionReady) {
        Log::Info(Logs::Anam, "session ready");
        ServerEvent.Raise({"sessionReady", ""});
    } else if (action == AnamSignalling::ActionWarning) {
        auto text = PayloadText(payload);
        Log::Warning(Logs::Anam, "warning: {}", text);
        ServerEvent.Raise({"warning", Cut(text, 90, "...")});
    } else if (action == AnamSignalling::ActionEndSession) {
        auto text = PayloadText(payload);
        Log::Info(Logs::Anam, "the far end ended the session: {}", text);
        ServerEvent.Raise({"endsession", DigestOf(envelope)});
        // A text with "idle" in it, in any case, means the far end gave up on a silent
        // conversation; any other text counts as the persona's ending.
        EndCall(ContainsIgnoreCase(text, "IDLE") ? ConversationEnding::SilenceTimeout
                                                 : ConversationEnding::PersonaEnded);
    } else if (ContainsIgnoreCase(envelope, HangUpTool)) {
        Log::Info(Logs::Anam, "the persona called end_conversation over the socket ({})", action);
        RequestHangUp();
    } else {
        LogOtherEvent("socket:" + action, envelope);
    }
}

void AnamSession::OnChannelMessage(const std::string& bytes)
{
    auto message = JsonValue::TryParse(bytes);
    if (!message || !message->IsObject()) {
        // Nothing can be made of it, but a far end that sends what nobody reads is worth a line.
        if (_tally.NextDroppedMessage())
            Log::Warning(Logs::Anam, "a channel message of {} bytes is dropped: it is {}", bytes.size(),
                         message ? "not a JSON object" : "not JSON");
        return;
    }
    if (const auto number = _tally.NextChannelMessage())
        Log::Info(Logs::Anam, "channel #{}: {}", *number, Cut(bytes, 1200, "…"));

    // The event name may stand on the message itself or inside its "data" object; the outer one
    // wins. The other fields are read from "data" if that is an object, else from the message.
    auto kind = KindOf(*message);
    const auto& data = (*message)["data"];
    if (kind.empty() && data.IsObject())
        kind = KindOf(data);
    const auto& body = data.IsObject() ? data : *message;
    if (kind == Reasoning)
        return;

    // Only the persona's side may hang up: a trainee who says the tool's name is not the persona calling it.
    auto role = body["role"].IsString() ? body["role"].AsString() : std::string("persona");
    // A message without an event name still counts as speech if it has an end_of_speech field.
    bool isSpeech = kind == Speech || (kind.empty() && body.Contains("end_of_speech"));
    if (!isSpeech && !IsTrainee(role) && ContainsIgnoreCase(bytes, HangUpTool)) {
        Log::Info(Logs::Anam, "the persona called end_conversation ({})", kind.empty() ? "no event name" : kind);
        ServerEvent.Raise({kind.empty() ? "unnamed" : kind, HangUpTool});
        RequestHangUp();
        return;
    }
    if (!isSpeech) {
        LogOtherEvent(kind, bytes);
        return;
    }

    auto content = body["content"].ToText();
    if (content.empty())
        return;
    bool trainee = IsTrainee(role);
    bool endOfSpeech = body["end_of_speech"].IsBool() && body["end_of_speech"].AsBool();
    if (!trainee) {
        // The persona's words shut the microphone's gate as they arrive; the end of its speech is
        // passed on below through EndOfWords.
        _microphone.CloseGate(CallTime());
        if (const auto mediaUp = _connection->MediaUpAt()) {
            const auto began =
                body["timestamp"].IsString() ? DateTime::Parse(body["timestamp"].AsString()) : std::nullopt;
            // A positive result is how long the persona spoke before the media was up: 250 is
            // logged as 250 ms lost, and -120 as a start 120 ms after it.
            if (const auto lost = _firstSound.WordsBeforeTheMedia(began, DateTime::FromSystemTime(*mediaUp))) {
                const double milliseconds = std::chrono::duration<double, std::milli>(*lost).count();
                if (milliseconds > 0)
                    Log::Info(Logs::Anam, "the persona began {:.0f} ms BEFORE the media was up — that much was lost",
                              milliseconds);
                else
                    Log::Info(Logs::Anam, "the persona began {:.0f} ms after the media was up — nothing lost",
                              -milliseconds);
            }
        }
        _firstSound.Said(content);
        // CheckOpeningReachedTheTranscript compares this count before and after its wait.
        ++_personaFragments;
    }
    auto messageId = body["message_id"].IsString() ? body["message_id"].AsString() : std::string();
    auto key = _transcript.KeyFor(role, messageId);
    auto added = _transcript.Add(key, role, content);
    if (added.FirstDropped)
        Log::Warning(Logs::Anam, "the turn {} passed {} bytes: the rest of it is dropped", key,
                     ConversationTranscript::MaxTurnBytes);
    if (endOfSpeech) {
        _transcript.Close(key);
        if (!trainee)
            _microphone.EndOfWords(CallTime());
    }
    const bool hangsUp = !trainee && ContainsIgnoreCase(bytes, HangUpTool);
    if (added.Turn && !hangsUp) {
        Log::Debug(Logs::Anam, "{}: {}", role, content);
        // SaidTurn goes first because the next line moves the text out of the turn.
        SaidTurn.Raise(*added.Turn);
        Said.Raise({role, std::move(added.Turn->Text)});
        return;
    }
    // A fragment that carries the hang-up reaches only Said, with the markup taken out, and is not
    // raised at all if nothing else is left of it.
    if (added.Turn)
        if (auto spoken = StripHangUpMarkup(added.Turn->Text); !spoken.empty())
            Said.Raise({role, spoken});
    if (hangsUp)
        RequestHangUp();
}

// ServerEvent is raised each time, with a digest of the text; the tally thins out only the log
// lines.
void AnamSession::LogOtherEvent(const std::string& kind, const std::string& text)
{
    ServerEvent.Raise({kind.empty() ? "unnamed" : kind, DigestOf(text)});
    const auto [number, logged] = _tally.NextOtherEvent();
    if (!logged)
        return;
    Log::Info(Logs::Anam, "event #{} ({})", number, kind.empty() ? "no event name" : kind);
    Log::Debug(Logs::Anam, "event #{}: {}", number, Cut(text, 600, "…"));
}

// Does not end the call: it starts the wait that TickHangUp watches. A request that _hangUp does
// not accept changes nothing.
void AnamSession::RequestHangUp()
{
    if (!_hangUp.Request(CallTime()))
        return;
    // The persona's wish settles the ending now: a goodbye lasts seconds, and the process may not outlive it.
    if (const auto ending = CappedEnding(ConversationEnding::PersonaEnded); _endings.Settle(ending))
        EndingSettled.Raise(ending);
    Log::Info(Logs::Anam, "the persona asked to hang up — letting it finish");
}

void AnamSession::TickHangUp()
{
    if (!_hangUp.IsRequested())
        return;
    // The speaker's audibility tells whether the goodbye is still being heard. Both verdicts other
    // than Wait leave the switch and end the call.
    switch (_hangUp.Tick(CallTime(), _speaker.IsAudible())) {
    case PersonaHangUp::Verdict::Wait: return;
    case PersonaHangUp::Verdict::GoodbyeNeverFinished:
        Log::Info(Logs::Anam, "hanging up: the goodbye never finished");
        break;
    case PersonaHangUp::Verdict::GoodbyeOver: Log::Info(Logs::Anam, "hanging up: the goodbye is over"); break;
    }
    EndCall(ConversationEnding::PersonaEnded);
}

std::optional<Duration> AnamSession::TimeLeft() const
{
    return _countdown.Left(Clock::WallTime());
}

// The marks are tested independently, so a long frame that passes several raises each of them. The
// time being up comes last, because EndCall releases the call.
void AnamSession::TickTimeLeft()
{
    const auto reached = _countdown.Tick(Clock::WallTime());
    if (reached.MinuteLeft)
        Status.Raise({ConversationStatus::Topic::MinuteLeft, "About a minute left"});
    if (reached.AboutToEnd)
        Status.Raise({ConversationStatus::Topic::AboutToEnd, "The conversation is about to end"});
    if (reached.TimeUp) {
        Log::Info(Logs::Anam, "hanging up: the time is up");
        EndCall(ConversationEnding::TimeUp);
    }
}

ConversationEnding AnamSession::CappedEnding(ConversationEnding ending) const
{
    if (_countdown.InGrace(Clock::WallTime()))
        return ConversationEnding::TimeUp;
    return ending;
}

// The event is raised here only if the ending was not settled before. After a hang-up request, a
// lost connection arrives as ConnectionLost but the record stays PersonaEnded, which is why the
// log names the recorded ending and not the argument.
void AnamSession::SetEnding(ConversationEnding ending)
{
    // A goodbye cut short by the cap, a failure or the far end still ends the conversation as the persona's.
    if (_endings.Record(CappedEnding(ending)))
        EndingSettled.Raise(_endings.Recorded());
    Log::Info(Logs::Anam, "the conversation ended: {}", NameOf(_endings.Recorded()));
}

void AnamSession::SpeakOpeningLine()
{
    if (_openingLine.Ask())
        RunOpeningLine().Forget();
}

// Waits frame by frame for both the engine session and the media, then tries to send the line
// twice. While the session runs, each way out releases the microphone, so a line that fails cannot
// leave the trainee muted.
Task<> AnamSession::RunOpeningLine()
{
    auto self = shared_from_this();
    auto token = DestroyToken();
    for (const auto since = CallTime();
         !(_engine && _connection->MediaUpAt()) && CallTime() - since < OpeningLineMediaWait;) {
        co_await NextFrame(token);
        if (!_running)
            co_return;
    }
    if (!_engine || !_connection->MediaUpAt()) {
        Log::Warning(Logs::Anam, "no engine to open the conversation with — the trainee will have to speak first");
        ReleaseMicrophoneHold();
        co_return;
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto sent = CallTime();
        std::string failure;
        try {
            co_await AnamEndpoint::Talk(_http, ApiBase, *_engine, _openingLine.Text());
        } catch (const AnamError& error) {
            failure = error.what();
        }
        if (!_running)
            co_return;
        if (failure.empty()) {
            Log::Info(Logs::Anam, "we opened the conversation ourselves in {:.0f} ms",
                      ToSeconds(CallTime() - sent) * 1000);
            Log::Debug(Logs::Anam, "the opening line: \"{}\"", _openingLine.Text());
            ReleaseMicrophoneHold();
            CheckOpeningReachedTheTranscript().Forget();
            co_return;
        }
        Log::Warning(Logs::Anam, "the opening line would not send (attempt {}): {}", attempt, failure);
        // Only the first failure is followed by a pause; after the second the loop ends and the
        // trainee speaks first.
        if (attempt == 1)
            co_await Delay(OpeningLineRetryPause, token);
    }
    ReleaseMicrophoneHold();
}

// A limit that does not depend on RunOpeningLine: it also frees the microphone if the picture
// never shows and the line is never asked for. If the hold is already gone, nothing happens.
Task<> AnamSession::OpeningHoldTimeout()
{
    auto self = shared_from_this();
    co_await Delay(OpeningLineHoldLimit, DestroyToken());
    if (_microphone.IsHeld() && _running) {
        Log::Warning(Logs::Anam, "the opening line never went out 8 s after the media came up — opening the microphone "
                                 "anyway so the trainee can talk");
        ReleaseMicrophoneHold();
    }
}

void AnamSession::ReleaseMicrophoneHold()
{
    // Several paths may get here; the log line is written only when ReleaseHold reports true.
    if (_microphone.ReleaseHold())
        Log::Info(Logs::Anam, "the microphone is live");
}

Task<> AnamSession::CheckOpeningReachedTheTranscript()
{
    auto self = shared_from_this();
    int before = _personaFragments;
    co_await Delay(OpeningLineCaptionWait, DestroyToken());
    if (!_running)
        co_return;
    // Any words of the persona during the wait count as the caption; the text itself is not
    // compared.
    if (_personaFragments > before) {
        Log::Info(Logs::Anam,
                  "the opening line came back as a caption — Anam transcribes a /talk line, so the judge sees it");
        co_return;
    }
    Log::Info(Logs::Anam, "NO caption for the opening line — Anam does not transcribe a /talk line, so the judged "
                          "transcript will not carry it. Putting it on our own transcript only.");
    // The fixed message id gives the line a key of its own, apart from the turns that carry the
    // service's ids. The turn is raised directly, without going through Add.
    auto key = _transcript.KeyFor("persona", "client::opening_line");
    SaidTurn.Raise({key, "persona", _openingLine.Text()});
    Said.Raise({"persona", _openingLine.Text()});
    _transcript.Close(key);
}

// The value of the enumerator is the index, so the names must keep the order of the enumeration,
// and a new ending needs its name added here.
std::string_view NameOf(ConversationEnding ending)
{
    static constexpr std::array<std::string_view, 5> names{"TraineeLeft", "PersonaEnded", "TimeUp", "SilenceTimeout",
                                                           "ConnectionLost"};
    return names[static_cast<size_t>(ending)];
}

} // namespace ViviruZI::AiConversation
