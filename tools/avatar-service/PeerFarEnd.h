#pragma once

#include "FarEnd.h"
#include "PeerProcess.h"

#include "Core/Async/Task.h"
#include "Core/Subscription.h"

#include <memory>
#include <optional>

namespace ViviruZI::AvatarService {

/// A far end whose peer connection lives in a script of ours in another process: the offer, the candidates, the
/// "session" channel and the states go over its lines of JSON. The persona's voice is a tone there, let through
/// while the persona speaks; what the trainee sends is measured there.
class PeerFarEnd : public FarEnd, public std::enable_shared_from_this<PeerFarEnd> {
public:
    /// How long the peer stays after the call ended here, so that what the player does at its end is seen.
    static constexpr Duration Linger = 3s;

    ~PeerFarEnd() override;

    Task<std::string> Answer(std::string offer) override;
    void AddRemoteCandidate(const Engine::IceCandidate& candidate) override;
    bool IsUp() const override { return _state == "connected" && _channelOpenedAt && !_channelClosedAt; }
    void SendEvent(const std::string& text) override;
    void PushVoice(std::span<float> block, bool click) override;
    TraineeSound TakeTrainee() override;
    std::optional<std::int64_t> ClickedAt() const override { return _clickedAt; }
    void Close() override;
    void Describe(JsonObject& description) const override;
    /// The voice is let through from the answer on, whatever the persona says.
    void HoldVoiceOpen() { _steadyVoice = true; }

protected:
    PeerFarEnd(std::shared_ptr<PeerProcess> process, std::string id, std::string name);

    /// The message that carries the offer.
    virtual JsonObject OfferMessage(std::string offer) const { return {{"op", "offer"}, {"sdp", std::move(offer)}}; }
    /// An event that only this far end's script sends.
    virtual void OnOwnEvent(const JsonValue&) {}

    std::shared_ptr<PeerProcess> _process;
    std::string _id;
    bool _closed = false;

private:
    void OnEvent(const JsonValue& event);

    std::string _name;
    std::optional<TaskCompletionSource<std::string>> _answer;
    std::string _state = "new";
    JsonArray _states;
    std::optional<std::int64_t> _channelOpenedAt;
    std::optional<std::int64_t> _channelClosedAt;
    std::optional<std::int64_t> _clickedAt;
    float _traineeLevel = 0;
    bool _heard = false;
    std::vector<std::int64_t> _onsets;
    std::vector<std::string> _errors;
    bool _voiceOn = false;
    bool _steadyVoice = false;
    /// When the answer came, and when the far end closed by itself once the call had ended here, in milliseconds of
    /// the wall clock.
    std::optional<std::int64_t> _answeredAt;
    std::optional<std::int64_t> _closedItselfAt;
    int _quietBlocks = 0;
    Subscription _linger;
};

} // namespace ViviruZI::AvatarService
