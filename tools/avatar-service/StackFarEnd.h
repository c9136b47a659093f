/*
 * Declares the far end that holds its peer connection directly. It must be owned by a
 * `shared_ptr`, because `Answer` calls `shared_from_this`.
 */
#pragma once

#include "FarEnd.h"

#include "Engine/Rtc/PeerConnection.h"

#include <memory>

namespace ViviruZI::AvatarService {

/// The far end on our own WebRTC stack, in this process.
class StackFarEnd : public FarEnd, public std::enable_shared_from_this<StackFarEnd> {
public:
    Task<std::string> Answer(std::string offer) override;
    void AddRemoteCandidate(const Engine::IceCandidate& candidate) override;
    bool IsUp() const override;
    void SendEvent(const std::string& text) override;
    void PushVoice(std::span<float> block, bool click) override;
    bool TakesPictures() const override { return true; }
    void PushPicture(const Engine::Image& picture) override;
    TraineeSound TakeTrainee() override;
    void Close() override;

private:
    // Null before `Answer` and again after `Close`; both `IsUp` and a resumed `Answer` rely on
    // that.
    std::shared_ptr<Engine::PeerConnection> _peer;
    std::shared_ptr<Engine::DataChannel> _channel;
    // Set only if the offer has an audio section; `_face` likewise needs a video section.
    std::shared_ptr<Engine::AudioSender> _voice;
    std::shared_ptr<Engine::VideoSender> _face;
    // The latest audio track from the peer; `Close` leaves it in place.
    std::shared_ptr<Engine::RemoteTrack> _trainee;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::AvatarService
