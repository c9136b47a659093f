#pragma once

#include "BrowserPeer.h"
#include "FarEnd.h"

#include "Core/Async/Task.h"
#include "Core/Subscription.h"

#include <memory>
#include <optional>

namespace ViviruZI::AvatarService {

/// The far end as a page of the headless browser: its own peer connection answers, its fake camera is the face, the
/// tone of its fake microphone is the voice, let through while the persona speaks, and analysers in the page hear
/// the trainee.
class BrowserFarEnd : public FarEnd, public std::enable_shared_from_this<BrowserFarEnd> {
public:
    /// How long the page stays after the call ended here, so that what the player does at its end is seen.
    static constexpr Duration Linger = 3s;

    BrowserFarEnd(std::shared_ptr<BrowserPeer> browser, std::string id);
    ~BrowserFarEnd() override;

    Task<std::string> Answer(std::string offer) override;
    void AddRemoteCandidate(const Engine::IceCandidate& candidate) override;
    bool IsUp() const override { return _state == "connected" && _channelOpenedAt && !_channelClosedAt; }
    void SendEvent(const std::string& text) override;
    void PushVoice(std::span<float> block, bool click) override;
    bool TakesPictures() const override { return false; }
    void PushPicture(const Engine::Image&) override {}
    TraineeSound TakeTrainee() override;
    std::optional<std::int64_t> ClickedAt() const override { return _clickedAt; }
    void Close() override;
    void Describe(JsonObject& description) const override;

private:
    void OnEvent(const JsonValue& event);

    std::shared_ptr<BrowserPeer> _browser;
    std::string _id;
    std::optional<TaskCompletionSource<std::string>> _answer;
    std::string _state = "new";
    JsonArray _states;
    std::optional<std::int64_t> _channelOpenedAt;
    std::optional<std::int64_t> _channelClosedAt;
    std::optional<std::int64_t> _clickedAt;
    float _traineeLevel = 0;
    bool _heard = false;
    std::vector<std::int64_t> _onsets;
    double _toneHertz = 0;
    double _toneDecibels = -1000;
    std::int64_t _inboundPackets = 0;
    std::int64_t _inboundBytes = 0;
    std::int64_t _inboundDiscarded = 0;
    std::vector<std::string> _errors;
    bool _voiceOn = false;
    int _quietBlocks = 0;
    bool _closed = false;
    Subscription _linger;
};

} // namespace ViviruZI::AvatarService
