#include "BrowserFarEnd.h"

#include "Core/Log.h"
#include "LogCategories.h"

#include <cmath>

namespace ViviruZI::AvatarService {
namespace {

/// Blocks of silence within speech that keep the voice let through.
constexpr int VoiceHoldBlocks = 5;

float LevelOf(std::span<const float> samples)
{
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

} // namespace

BrowserFarEnd::BrowserFarEnd(std::shared_ptr<BrowserPeer> browser, std::string id)
    : _browser(std::move(browser)), _id(std::move(id))
{
}

BrowserFarEnd::~BrowserFarEnd()
{
    _browser->Forget(_id);
}

Task<std::string> BrowserFarEnd::Answer(std::string offer)
{
    auto self = shared_from_this();
    std::weak_ptr<BrowserFarEnd> weak = self;
    _browser->Listen(_id, [weak](const JsonValue& event) {
        if (auto end = weak.lock())
            end->OnEvent(event);
    });
    _answer.emplace();
    auto answer = _answer->GetTask();
    _browser->Send(_id, {{"op", "offer"}, {"sdp", offer}});
    co_return co_await answer;
}

void BrowserFarEnd::OnEvent(const JsonValue& event)
{
    auto kind = event["ev"].ToText();
    if (kind == "answer" && _answer) {
        _answer->TrySetResult(event["sdp"].ToText());
    } else if (kind == "candidate") {
        Engine::IceCandidate candidate{event["candidate"].ToText(), std::nullopt, std::nullopt};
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
        _onsets.push_back(event["at"].AsInt64());
    } else if (kind == "tone") {
        // Silence has no level at all: the page writes it as null.
        if (double decibels = event["decibels"].IsNumber() ? event["decibels"].AsDouble() : -1000;
            decibels > _toneDecibels) {
            _toneDecibels = decibels;
            _toneHertz = event["frequency"].AsDouble();
        }
    } else if (kind == "inbound") {
        _inboundPackets = event["packets"].AsInt64();
        _inboundBytes = event["bytes"].AsInt64();
        // Packets that came too late for their place in the sound, or too early: the browser never plays them.
        _inboundDiscarded = event["discarded"].IsInteger() ? event["discarded"].AsInt64() : 0;
    } else if (kind == "clicked") {
        _clickedAt = event["at"].AsInt64();
    } else if (kind == "error") {
        auto message = event["message"].ToText();
        Log::Warning(Logs::AvatarService, "the browser peer: {}", message);
        _errors.push_back(message);
        if (_answer)
            _answer->TrySetException(std::make_exception_ptr(Engine::RtcError(message)));
    }
}

void BrowserFarEnd::AddRemoteCandidate(const Engine::IceCandidate& candidate)
{
    JsonObject message{{"op", "candidate"}, {"candidate", candidate.Candidate}};
    if (candidate.SdpMid)
        message.emplace_back("sdpMid", *candidate.SdpMid);
    if (candidate.SdpMLineIndex)
        message.emplace_back("sdpMLineIndex", *candidate.SdpMLineIndex);
    _browser->Send(_id, std::move(message));
}

void BrowserFarEnd::SendEvent(const std::string& text)
{
    if (IsUp())
        _browser->Send(_id, {{"op", "send"}, {"text", text}});
}

void BrowserFarEnd::PushVoice(std::span<float> block, bool click)
{
    if (_closed)
        return;
    if (click)
        _browser->Send(_id, {{"op", "click"}});
    bool speaking = LevelOf(block) > 0.003f;
    _quietBlocks = speaking ? 0 : _quietBlocks + 1;
    bool on = speaking || (_voiceOn && _quietBlocks < VoiceHoldBlocks);
    if (on != _voiceOn) {
        _voiceOn = on;
        _browser->Send(_id, {{"op", "voice"}, {"on", on}});
    }
}

TraineeSound BrowserFarEnd::TakeTrainee()
{
    TraineeSound sound;
    if (_heard)
        sound.Level = _traineeLevel;
    sound.Onsets = std::exchange(_onsets, {});
    return sound;
}

void BrowserFarEnd::Close()
{
    if (std::exchange(_closed, true))
        return;
    _linger =
        MainLoop::Current().After(Linger, [browser = _browser, id = _id] { browser->Send(id, {{"op", "close"}}); });
}

void BrowserFarEnd::Describe(JsonObject& description) const
{
    auto optional = [](const std::optional<std::int64_t>& value) { return value ? JsonValue(*value) : JsonValue(); };
    JsonArray errors;
    for (const auto& error : _errors)
        errors.emplace_back(error);
    description.emplace_back("farEnd", "browser");
    description.emplace_back("states", _states);
    description.emplace_back("channelOpenedAt", optional(_channelOpenedAt));
    description.emplace_back("channelClosedAt", optional(_channelClosedAt));
    description.emplace_back("traineeTone", JsonObject{{"hertz", _toneHertz}, {"decibels", _toneDecibels}});
    description.emplace_back(
        "inboundAudio",
        JsonObject{{"packets", _inboundPackets}, {"bytes", _inboundBytes}, {"discarded", _inboundDiscarded}});
    description.emplace_back("errors", std::move(errors));
}

} // namespace ViviruZI::AvatarService
