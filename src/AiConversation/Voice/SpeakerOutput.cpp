/*
 * Chooses which stream the speaker plays: first a warm-up stream, then the persona's voice wrapped
 * in a meter, and optionally that meter wrapped in a voice-processing output. The existence of the
 * meter marks the change from one stage to the next, and `Release` and `IsAudible` both decide by
 * it.
 */
#include "AiConversation/Voice/SpeakerOutput.h"

#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "AiConversation/Voice/AnamVoiceOutput.h"
#include "Core/Log.h"
#include "Engine/Audio/AudioSource.h"

namespace ViviruZI::AiConversation {

namespace {

/// Keeps the speaker's voice running, silently, until the avatar's voice takes its place.
class Silence : public Engine::IAudioStream {
public:
    // Leaves the samples untouched, so what is heard is whatever the caller put there before.
    bool Read(std::span<float>) override { return true; }
};

} // namespace

SpeakerOutput::SpeakerOutput() = default;

SpeakerOutput::~SpeakerOutput() = default;

void SpeakerOutput::WarmUp(Engine::AudioSource& speaker)
{
    if (!_warmUp)
        _warmUp = std::make_shared<Silence>();
    if (!speaker.IsPlaying())
        speaker.Play(_warmUp);
    Log::Info(Logs::Anam, "the speaker is warm: playing={}, {} Hz, {} samples per buffer, 1 voices, Stereo",
              speaker.IsPlaying() ? "True" : "False", Engine::AudioFormat::SampleRate,
              Engine::AudioFormat::BlockFrames);
}

void SpeakerOutput::Play(Engine::AudioSource& speaker, std::shared_ptr<Engine::IAudioStream> voice,
                         bool throughVoiceProcessing)
{
    // Read before `Play` changes the answer, since the log line below tells whether the warm-up
    // had kept the speaker running.
    bool wasPlaying = speaker.IsPlaying();
    if (!_meter)
        _meter = std::make_shared<AnamSpeakerMeter>(std::move(voice));
    std::shared_ptr<Engine::IAudioStream> played = _meter;
    if (throughVoiceProcessing) {
        // After the meter, so that a unit that plays the voice itself and silences it here still leaves it measured.
        if (!_voiceOutput) {
            _voiceOutput = std::make_shared<AnamVoiceOutput>(_meter);
            Log::Info(Logs::Anam, "the avatar's voice plays through Apple's voice processing");
        }
        played = _voiceOutput;
    }
    speaker.Play(played);
    Log::Info(Logs::Anam, "avatar voice track (the speaker was {})", wasPlaying ? "already running" : "NOT running");
}

void SpeakerOutput::Release(Engine::AudioSource* speaker)
{
    // Without a speaker only the warm-up stream is let go.
    if (_warmUp && speaker && !_meter)
        speaker->Stop();
    _warmUp.reset();
}

bool SpeakerOutput::IsAudible() const
{
    // Strictly above the floor: a level of exactly 0.01 is not audible, and neither is anything
    // before the first `Play`, when there is no meter.
    return _meter && _meter->Level() > AudibleFloor;
}

} // namespace ViviruZI::AiConversation
