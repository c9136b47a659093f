/*
 * Answers a call with the engine's own peer connection. `Answer` subscribes to the peer's events,
 * applies the offer, adds the sending tracks and returns the answer; the trainee's track and the
 * "session" channel arrive through those events. Until then, the methods that push, send or take
 * find a null pointer and do nothing. `Close` can come while `Answer` is waiting, which therefore
 * checks `_peer` again before it goes on using it.
 */
#include "StackFarEnd.h"

#include "Speech.h"

namespace ViviruZI::AvatarService {
namespace {

// The index of the first media section of the given kind, counted from 0, or -1 if there is none.
// With sections audio, video and application, "video" gives 1.
int MediaLineOf(const std::string& sdp, std::string_view kind)
{
    int line = 0;
    for (size_t at = sdp.find("m="); at != std::string::npos; at = sdp.find("\nm=", at + 1), ++line) {
        auto start = sdp[at] == '\n' ? at + 1 : at;
        if (sdp.compare(start + 2, kind.size(), kind) == 0)
            return line;
    }
    return -1;
}

} // namespace

Task<std::string> StackFarEnd::Answer(std::string offer)
{
    // Keeps this object alive while the coroutine waits.
    auto self = shared_from_this();
    _peer = Engine::PeerConnection::Create({});
    // The handlers hold the far end weakly, so that a subscription does not keep it alive. They
    // are in place before the offer is applied, so that no track or channel it brings is missed.
    std::weak_ptr<StackFarEnd> weak = self;
    _subscriptions += _peer->LocalCandidate.Subscribe([weak](Engine::IceCandidate candidate) {
        if (auto end = weak.lock())
            end->LocalCandidate.Raise(candidate);
    });
    _subscriptions += _peer->TrackAdded.Subscribe([weak](std::shared_ptr<Engine::RemoteTrack> track) {
        if (auto end = weak.lock(); end && track->Kind == "audio" && track->Audio) {
            // The service hears and records all the trainee said, however late it comes.
            track->Audio->KeepEverything();
            end->_trainee = track;
        }
    });
    _subscriptions += _peer->ChannelAdded.Subscribe([weak](std::shared_ptr<Engine::DataChannel> channel) {
        if (auto end = weak.lock(); end && channel->Label() == "session")
            end->_channel = channel;
    });
    co_await _peer->SetRemoteDescription(Engine::SdpType::Offer, offer);
    if (!_peer)
        throw Engine::RtcError("the call ended");
    if (int line = MediaLineOf(offer, "audio"); line >= 0)
        _voice = _peer->AddAudioTrack(line);
    if (int line = MediaLineOf(offer, "video"); line >= 0)
        _face = _peer->AddVideoTrack(line);
    auto answer = co_await _peer->CreateAnswer();
    if (!_peer)
        throw Engine::RtcError("the call ended");
    co_await _peer->SetLocalDescription(Engine::SdpType::Answer, answer);
    co_return answer;
}

void StackFarEnd::AddRemoteCandidate(const Engine::IceCandidate& candidate)
{
    if (_peer)
        _peer->AddRemoteCandidate(candidate);
}

bool StackFarEnd::IsUp() const
{
    return _peer && _peer->State() == Engine::PeerState::Connected && _channel && _channel->IsOpen();
}

void StackFarEnd::SendEvent(const std::string& text)
{
    if (_channel && _channel->IsOpen())
        _channel->Send(text);
}

void StackFarEnd::PushVoice(std::span<float> block, bool click)
{
    if (!_voice)
        return;
    // The click replaces the block's first 96 samples, 2 ms at 48 kHz, or the whole of a shorter
    // block.
    if (click)
        std::fill_n(block.begin(), std::min<size_t>(96, block.size()), 0.9f);
    _voice->Push(block, Speech::SampleRate);
}

void StackFarEnd::PushPicture(const Engine::Image& picture)
{
    if (_face)
        _face->Push(picture);
}

TraineeSound StackFarEnd::TakeTrainee()
{
    TraineeSound sound;
    if (!_trainee || !_trainee->Audio)
        return sound;
    // All that waits, so that a slow turn of the loop does not leave the recording behind for the rest of the call.
    std::vector<float> stereo(Speech::SampleRate / 50 * 2 * 4);
    for (;;) {
        auto taken = _trainee->Audio->Take(stereo);
        for (size_t i = 0; i + 1 < taken; i += 2)
            sound.Samples.push_back(0.5f * (stereo[i] + stereo[i + 1]));
        if (taken < stereo.size())
            return sound;
    }
}

void StackFarEnd::Close()
{
    // Unsubscribed first, so that closing the peer raises nothing here. Moving `_peer` out leaves
    // it null, which ends a waiting `Answer` and makes a second `Close` do nothing.
    _subscriptions.Clear();
    _voice.reset();
    _face.reset();
    if (auto peer = std::move(_peer))
        peer->Close();
}

} // namespace ViviruZI::AvatarService
