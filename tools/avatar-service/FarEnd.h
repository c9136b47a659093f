#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Core/Json/JsonValue.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Rtc/RtcTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ViviruZI::AvatarService {

/// Now, in the milliseconds of the wall clock that a call's account of itself counts in.
std::int64_t WallMilliseconds();

/// What the trainee's side sent since it was last asked.
struct TraineeSound {
    /// Single-channel at 48 kHz, when the far end hands the sound itself over.
    std::vector<float> Samples;
    /// The level, when it measures the sound itself instead.
    std::optional<float> Level;
    /// Wall-clock milliseconds at which loud sound set off, when it measures them itself.
    std::vector<std::int64_t> Onsets;
};

/// The media end of one call: it answers the player's offer, carries the persona's voice and face and the "session"
/// channel, and hears the trainee. Two stacks stand behind it, so that what one of them lets pass the other may not.
class FarEnd {
public:
    virtual ~FarEnd() = default;

    Event<Engine::IceCandidate> LocalCandidate;

    /// The answer to the player's offer. Throws `RtcError`.
    virtual Task<std::string> Answer(std::string offer) = 0;
    virtual void AddRemoteCandidate(const Engine::IceCandidate& candidate) = 0;
    /// Whether the player's candidates may come as soon as the offer has gone to it, as a service hands them on: the
    /// far end holds them until the offer is applied. Otherwise they wait for the answer.
    virtual bool HoldsEarlyCandidates() const { return false; }
    /// Connected, and the "session" channel open.
    virtual bool IsUp() const = 0;
    virtual void SendEvent(const std::string& text) = 0;
    /// `count` copies of `text`, as fast as the far end's stack can send them.
    virtual void Flood(const std::string& text, int count)
    {
        for (int sent = 0; sent < count; ++sent)
            SendEvent(text);
    }
    /// One 20 ms block of the persona's voice, single-channel at 48 kHz, with a click in it when asked.
    virtual void PushVoice(std::span<float> block, bool click) = 0;
    /// False where the far end shows a camera of its own.
    virtual bool TakesPictures() const = 0;
    virtual void PushPicture(const Engine::Image& picture) = 0;
    virtual TraineeSound TakeTrainee() = 0;
    /// When the click left, where the far end knows it better than the caller.
    virtual std::optional<std::int64_t> ClickedAt() const { return std::nullopt; }
    /// Ends the call at this end.
    virtual void Close() = 0;
    /// What the far end saw, for the admin call.
    virtual void Describe(JsonObject&) const {}
};

} // namespace ViviruZI::AvatarService
