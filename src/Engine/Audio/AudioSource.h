#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/IAudioStream.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ViviruZI::Engine {

/// One fader of the mixer: plays a stream and any number of one-shot clips, unpositioned, at one volume.
class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    /// Plays a stream in place of whatever was playing.
    void Play(std::shared_ptr<IAudioStream> stream);

    /// Plays a clip once, over whatever is playing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    void Stop();
    bool IsPlaying() const;

    /// Linear gain from 0 to 1.
    float Volume() const;
    void SetVolume(float volume);

private:
    friend class AudioMixer;

    struct Voice {
        std::shared_ptr<IAudioStream> Stream;
        float Gain = 1;
    };

    void Start(Voice voice);
    void MixInto(std::span<float> block);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;     // guarded by _mutex
    std::vector<float> _voiceBlock; // guarded by _mutex
    float _volume = 1;              // guarded by _mutex
    std::optional<float> _lastGain; // guarded by _mutex; the volume that the previous block ended on
};

} // namespace ViviruZI::Engine
