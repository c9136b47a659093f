#pragma once

#include "Engine/Audio/IAudioStream.h"

#include <memory>

namespace ViviruZI::AiConversation {

/// Stands between the avatar's voice and the speaker when the voice-processing unit captures the trainee: it hands
/// every block the speaker plays to the unit, which must hear it to take it out of the microphone. Runs on the audio
/// thread.
class AnamVoiceOutput : public Engine::IAudioStream {
public:
    explicit AnamVoiceOutput(std::shared_ptr<Engine::IAudioStream> voice) : _voice(std::move(voice)) {}

    bool Read(std::span<float> block) override;

private:
    std::shared_ptr<Engine::IAudioStream> _voice;
    /// The engine mixes at one rate only.
    static constexpr int _outputRate = Engine::AudioFormat::SampleRate;
};

} // namespace ViviruZI::AiConversation
