#pragma once

#include <memory>

namespace ViviruZI::Engine {
class AudioSource;
class IAudioStream;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

class AnamSpeakerMeter;
class AnamVoiceOutput;

/// The speaker's side of a conversation: kept playing silence from the start, so that the persona's first words find
/// it running, then the persona's voice through the meter that tells when the avatar is audible, and through the
/// platform's voice processing where that unit must hear the voice too. On the main thread.
class SpeakerOutput {
public:
    /// The speaker's level above which the avatar counts as audible.
    static constexpr float AudibleFloor = 0.01f;

    SpeakerOutput();
    ~SpeakerOutput();

    void WarmUp(Engine::AudioSource& speaker);
    /// The persona's voice takes the warm-up's place. The first voice is the one measured, by a meter made once.
    void Play(Engine::AudioSource& speaker, std::shared_ptr<Engine::IAudioStream> voice, bool throughVoiceProcessing);
    /// Stops a speaker that played only the warm-up; one that played the voice keeps its last sound.
    void Release(Engine::AudioSource* speaker);

    /// Absent until the persona's voice came.
    const std::shared_ptr<AnamSpeakerMeter>& Meter() const { return _meter; }
    bool IsAudible() const;

private:
    std::shared_ptr<Engine::IAudioStream> _warmUp;
    std::shared_ptr<AnamSpeakerMeter> _meter;
    std::shared_ptr<AnamVoiceOutput> _voiceOutput;
};

} // namespace ViviruZI::AiConversation
