#pragma once

#include "BrowserPeer.h"
#include "PeerFarEnd.h"

namespace ViviruZI::AvatarService {

/// The far end as a page of the headless browser: its own peer connection answers, its fake camera is the face, the
/// tone of its fake microphone is the voice, and analysers in the page hear the trainee.
class BrowserFarEnd : public PeerFarEnd {
public:
    BrowserFarEnd(std::shared_ptr<BrowserPeer> browser, std::string id);

    bool HoldsEarlyCandidates() const override { return true; }
    bool TakesPictures() const override { return false; }
    void PushPicture(const Engine::Image&) override {}
    void Describe(JsonObject& description) const override;

protected:
    void OnOwnEvent(const JsonValue& event) override;

private:
    double _toneHertz = 0;
    double _toneDecibels = -1000;
    /// The trainee's sound as the page heard every sample of it: `rms` where it sounded, `peak`, and `clipped`, the
    /// samples at full scale.
    JsonObject _heardLevel{{"rms", 0.0}, {"peak", 0.0}, {"clipped", 0}};
    std::int64_t _inboundPackets = 0;
    std::int64_t _inboundBytes = 0;
    std::int64_t _inboundDiscarded = 0;
    /// The trainee's voice by its sequence numbers as it reached the browser (browser-peer/arrivals.js).
    JsonValue _arrivals;
    /// The packets that the sequence numbers say were sent and never came, as the page's receiver counts them.
    std::int64_t _inboundLost = 0;
    /// For each second, the packets that came, those lost and the bytes of their payloads.
    JsonArray _inboundSeconds;
    /// What the player asked of the picture: keyframes (`pli`), packets again (`nack`), and those sent again.
    JsonObject _feedback{{"pli", 0}, {"nack", 0}, {"retransmitted", 0}};
    /// For each second, how long the sound that left the jitter buffer had waited in it on average.
    std::vector<double> _jitterBufferMs;
};

} // namespace ViviruZI::AvatarService
