#pragma once

#include "Engine/Audio/IAudioStream.h"

#include <atomic>
#include <memory>

namespace ViviruZI::AiConversation {

/// Stands between the avatar's voice and the speaker, and measures what the speaker plays. `Level` and `Peak` are
/// written on the audio thread and read anywhere; a value one block old is good enough.
class AnamSpeakerMeter : public Engine::IAudioStream {
public:
    explicit AnamSpeakerMeter(std::shared_ptr<Engine::IAudioStream> voice) : _voice(std::move(voice)) {}

    bool Read(std::span<float> block) override;

    /// The root mean square of the latest block, all channels together.
    float Level() const { return _level; }
    /// The highest `Level` since `ResetPeak`.
    float Peak() const { return _peak; }
    void ResetPeak() { _peak = 0; }

    /// Measures a block that the speaker plays; an empty one changes nothing.
    void Measure(std::span<const float> block);

private:
    std::shared_ptr<Engine::IAudioStream> _voice;
    std::atomic<float> _level = 0;
    std::atomic<float> _peak = 0;
};

} // namespace ViviruZI::AiConversation
