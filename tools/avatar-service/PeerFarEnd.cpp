/*
 * Drives a far end that lives in another process, by JSON messages under this call's id. Commands
 * go out through the process with an "op" key, and what comes back with an "ev" key reaches
 * OnEvent, which completes the pending answer, raises candidates or stores states, levels and
 * times. TakeTrainee and Describe later read that store. The persona's sound itself is not sent:
 * PushVoice only switches the peer's own voice on and off. Answer must come first, since it
 * registers the listener.
 */
#include "PeerFarEnd.h"

#include "Core/Log.h"
#include "LogCategories.h"

#include <cmath>

namespace ViviruZI::AvatarService {
namespace {

/// Blocks of silence within speech that keep the voice let through.
constexpr int VoiceHoldBlocks = 5;

// The root mean square of the samples: 0.5 and -0.5 give 0.5. An empty block counts as silence,
// which also avoids a division by zero.
float LevelOf(std::span<const float> samples)
{
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

} // namespace

PeerFarEnd::PeerFarEnd(std::shared_ptr<PeerProcess> process, std::string id, std::string name)
    : _process(std::move(process)), _id(std::move(id)), _name(std::move(name))
{
}

PeerFarEnd::~PeerFarEnd()
{
    _process->Forget(_id);
}

Task<std::string> PeerFarEnd::Answer(std::string offer)
{
    auto self = shared_from_this();
    // The listener holds only a weak pointer; a strong one would keep this object alive from
    // within the process, and the destructor that calls Forget could not run. The strong one above
    // lasts just for the wait.
    std::weak_ptr<PeerFarEnd> weak = self;
    _process->Listen(_id, [weak](const JsonValue& event) {
        if (auto end = weak.lock())
            end->OnEvent(event);
    });
    // Set up before the offer is sent, because OnEvent ignores an "answer" event while there is no
    // pending answer.
    _answer.emplace();
    auto answer = _answer->GetTask();
    _process->Send(_id, OfferMessage(std::move(offer)));
    co_return co_await answer;
}

void PeerFarEnd::OnEvent(const JsonValue& event)
{
    auto kind = event["ev"].ToText();
    if (kind == "answer" && _answer) {
        // When the far end made it, where it says so.
        _answeredAt = event["at"].IsInteger() ? event["at"].AsInt64() : WallMilliseconds();
        // A steady voice flows as soon as the media does, as a browser's own peer sends its microphone.
        if (_steadyVoice && !_voiceOn) {
            // Recorded here so that the next PushVoice sees no change and does not send the same
            // switch again.
            _voiceOn = true;
            _process->Send(_id, {{"op", "voice"}, {"on", true}});
        }
        _answer->TrySetResult(event["sdp"].ToText());
    } else if (kind == "candidate") {
        Engine::IceCandidate candidate{event["candidate"].ToText(), std::nullopt, std::nullopt};
        // Both fields are optional in a candidate, so they are filled only when the event has them
        // in the expected type.
        if (event["sdpMid"].IsString())
            candidate.SdpMid = event["sdpMid"].AsString();
        if (event["sdpMLineIndex"].IsInteger())
            candidate.SdpMLineIndex = event["sdpMLineIndex"].AsInt();
        LocalCandidate.Raise(candidate);
    } else if (kind == "state") {
        _state = event["state"].ToText();
        _states.push_back(JsonObject{{"state", _state}, {"at", event["at"].AsInt64()}});
    } else if (kind == "dtls") {
        _states.push_back(JsonObject{{"state", "dtls " + event["state"].ToText()}, {"at", event["at"].AsInt64()}});
    } else if (kind == "channel") {
        (event["state"].ToText() == "open" ? _channelOpenedAt : _channelClosedAt) = event["at"].AsInt64();
    } else if (kind == "level") {
        _traineeLevel = static_cast<float>(event["level"].AsDouble());
        _heard = true;
    } else if (kind == "onset") {
        // Onsets pile up until TakeTrainee collects them, whereas the level above keeps just the
        // latest value.
        _onsets.push_back(event["at"].AsInt64());
    } else if (kind == "clicked") {
        _clickedAt = event["at"].AsInt64();
    } else if (kind == "error") {
        auto message = event["message"].ToText();
        // Once the call ended here, the script's own end is no news.
        if (_closed)
            return;
        Log::Warning(Logs::AvatarService, "the {}: {}", _name, message);
        _errors.push_back(message);
        // Ends the wait in Answer with an RtcError if the offer failed.
        if (_answer)
            _answer->TrySetException(std::make_exception_ptr(Engine::RtcError(message)));
    } else {
        // Kinds not known here go to the derived class.
        OnOwnEvent(event);
    }
}

void PeerFarEnd::AddRemoteCandidate(const Engine::IceCandidate& candidate)
{
    JsonObject message{{"op", "candidate"}, {"candidate", candidate.Candidate}};
    if (candidate.SdpMid)
        message.emplace_back("sdpMid", *candidate.SdpMid);
    if (candidate.SdpMLineIndex)
        message.emplace_back("sdpMLineIndex", *candidate.SdpMLineIndex);
    _process->Send(_id, std::move(message));
}

void PeerFarEnd::SendEvent(const std::string& text)
{
    // Text sent before the far end is up is dropped, not queued.
    if (IsUp())
        _process->Send(_id, {{"op", "send"}, {"text", text}});
}

void PeerFarEnd::PushVoice(std::span<float> block, bool click)
{
    if (_closed)
        return;
    // Sent before the switch below and whatever the block's level, so a click in a silent block
    // still goes out.
    if (click)
        _process->Send(_id, {{"op", "click"}});
    bool speaking = _steadyVoice || LevelOf(block) > 0.003f;
    _quietBlocks = speaking ? 0 : _quietBlocks + 1;
    // Speech switches the voice on at once, but short gaps do not switch it off: after a loud
    // block, four quiet ones of 20 ms keep it on and the fifth ends it.
    bool on = speaking || (_voiceOn && _quietBlocks < VoiceHoldBlocks);
    if (on != _voiceOn) {
        _voiceOn = on;
        _process->Send(_id, {{"op", "voice"}, {"on", on}});
    }
}

TraineeSound PeerFarEnd::TakeTrainee()
{
    TraineeSound sound;
    // Until the first report the level stays unset, which tells "nothing measured yet" from a
    // measured silence. Afterwards the last value is repeated on each call, while the onsets are
    // handed over once.
    if (_heard)
        sound.Level = _traineeLevel;
    sound.Onsets = std::exchange(_onsets, {});
    return sound;
}

void PeerFarEnd::Close()
{
    // The flag is set at once and the close message follows after Linger, so PushVoice stops and
    // late errors are ignored while the peer still stands. A second call changes nothing.
    if (std::exchange(_closed, true))
        return;
    // The subscription goes with this far end.
    _linger = MainLoop::Current().After(Linger, [this] {
        _closedItselfAt = WallMilliseconds();
        _process->Send(_id, {{"op", "close"}});
    });
}

void PeerFarEnd::Describe(JsonObject& description) const
{
    // A time that was not recorded still gets its key, with a default JsonValue, so a reader finds
    // the same keys for each call.
    auto optional = [](const std::optional<std::int64_t>& value) { return value ? JsonValue(*value) : JsonValue(); };
    JsonArray errors;
    for (const auto& error : _errors)
        errors.emplace_back(error);
    description.emplace_back("states", _states);
    description.emplace_back("answeredAt", optional(_answeredAt));
    description.emplace_back("channelOpenedAt", optional(_channelOpenedAt));
    description.emplace_back("channelClosedAt", optional(_channelClosedAt));
    description.emplace_back("closedItselfAt", optional(_closedItselfAt));
    description.emplace_back("errors", std::move(errors));
}

} // namespace ViviruZI::AvatarService
