/*
 * Mixes the voices of one source into the block that the mixer hands it. Playing adds a voice
 * under the source's mutex, and `MixInto` drops it once its stream reports its end. The mixer
 * holds its own lock while it takes the source's, so code here must not call into the mixer with
 * the source's mutex held.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {
namespace {

class ClipStream final : public IAudioStream {
public:
    explicit ClipStream(std::shared_ptr<const AudioClip> clip) : _clip(std::move(clip)), _rest(_clip->Samples()) {}

    bool Read(std::span<float> block) override
    {
        const std::size_t count = std::min(block.size(), _rest.size());
        std::ranges::copy(_rest.first(count), block.begin());
        _rest = _rest.subspan(count);
        // False comes together with the last samples: a clip of 1000 read in blocks of 600 gives
        // 600 and true, then 400 and false.
        return !_rest.empty();
    }

private:
    // Declared before `_rest`, which is initialised from it and views its samples.
    std::shared_ptr<const AudioClip> _clip;
    std::span<const float> _rest;
};

} // namespace

AudioSource::AudioSource()
{
    AudioMixer::Instance().Add(*this);
}

AudioSource::~AudioSource()
{
    // Waits for the mixer's lock, so no mix is still using this source when its members are
    // destroyed.
    AudioMixer::Instance().Remove(*this);
}

void AudioSource::Play(std::shared_ptr<IAudioStream> stream)
{
    Stop();
    Start({std::move(stream)});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale)
{
    if (clip)
        Start({std::make_shared<ClipStream>(std::move(clip)), volumeScale});
}

void AudioSource::Stop()
{
    const std::scoped_lock lock(_mutex);
    _voices.clear();
    _lastGain.reset();
}

bool AudioSource::IsPlaying() const
{
    const std::scoped_lock lock(_mutex);
    return !_voices.empty();
}

float AudioSource::Volume() const
{
    const std::scoped_lock lock(_mutex);
    return _volume;
}

void AudioSource::SetVolume(float volume)
{
    const std::scoped_lock lock(_mutex);
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Start(Voice voice)
{
    // Time that passed before the sound began must not be taken out of it.
    AudioMixer::Instance().Update();
    // Locked only after `Update`, which without a sound card may mix on this thread and lock this
    // same mutex in `MixInto`.
    const std::scoped_lock lock(_mutex);
    _voices.push_back(std::move(voice));
}

void AudioSource::MixInto(std::span<float> block)
{
    const std::scoped_lock lock(_mutex);
    if (_voices.empty()) {
        _lastGain.reset();
        return;
    }

    // A change of volume is spread over the block, because a step would be heard as a click.
    const float from = _lastGain.value_or(_volume);
    // From 1 to 0.5 over 1000 samples the step is -0.0005, so sample 500 gets 0.75. After silence
    // or `Stop` there is no earlier gain, and the sound starts at the set volume.
    const float step = (_volume - from) / static_cast<float>(block.size());
    _lastGain = _volume;

    std::erase_if(_voices, [&](const Voice& voice) {
        // Zeroed for each voice, so a stream that fills only part of the block adds silence for
        // the rest.
        _voiceBlock.assign(block.size(), 0.0f);
        const bool goesOn = voice.Stream->Read(_voiceBlock);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] += _voiceBlock[i] * voice.Gain * (from + step * static_cast<float>(i));
        return !goesOn;
    });
}

} // namespace ViviruZI::Engine
