#include "Engine/Audio/AudioMixer.h"

#include "Core/Log.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/LogCategories.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <dlfcn.h>

namespace ViviruZI::Engine {
namespace {

/// A card this far from the clock has hiccuped or hung; following it would freeze every picture.
constexpr double MaxDeviceDrift = 0.25;

/// The most that one update makes up for, so that a long idle spell is not mixed sample by sample.
constexpr double MaxCatchUpSeconds = 2;

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

/// On a machine without a sound card ALSA prints a page of complaints, where our one line says it all.
void QuietenAlsa()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* setHandler = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<int (*)(Handler)>(setHandler)(IgnoreAlsaMessage);
}

} // namespace

AudioMixer& AudioMixer::Instance()
{
    static AudioMixer mixer;
    return mixer;
}

bool AudioMixer::OpenDevice()
{
    if (_device != 0)
        return true;

    SDL_AudioSpec wanted{};
    wanted.freq = AudioFormat::SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioFormat::Channels;
    wanted.samples = AudioFormat::BlockFrames;
    wanted.userdata = this;
    wanted.callback = [](void* mixer, Uint8* bytes, int size) {
        static_cast<AudioMixer*>(mixer)->Render(
            {reinterpret_cast<float*>(bytes), static_cast<std::size_t>(size) / sizeof(float)});
    };

    QuietenAlsa();
    const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    _device = hasDriver ? SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0) : 0;
    if (_device == 0) {
        Log::Info(Logs::Audio, "No sound card ({}); playing silently.", SDL_GetError());
        if (hasDriver)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(_device, _suspended);
    return true;
}

void AudioMixer::CloseDevice()
{
    if (_device == 0)
        return;
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _device = 0;
}

void AudioMixer::Update()
{
    const auto now = Clock::Now();
    const double elapsed = ToSeconds(now - _lastUpdate.value_or(now));
    _lastUpdate = now;
    if (_suspended || elapsed <= 0)
        return;

    if (_device != 0) {
        _time += PacedByDevice(elapsed);
    } else {
        _time += elapsed;
        RenderElapsed(std::min(elapsed, MaxCatchUpSeconds));
    }
}

void AudioMixer::SetSuspended(bool suspended)
{
    Update();
    _suspended = suspended;
    if (_device != 0)
        SDL_PauseAudioDevice(_device, suspended);
}

Subscription AudioMixer::AddTap(AudioTap tap)
{
    Update();
    const std::scoped_lock lock(_mutex);
    return Subscription([this, entry = _taps.insert(_taps.end(), std::move(tap))] {
        const std::scoped_lock lock(_mutex);
        _taps.erase(entry);
    });
}

void AudioMixer::Add(AudioSource& source)
{
    const std::scoped_lock lock(_mutex);
    _sources.push_back(&source);
}

void AudioMixer::Remove(AudioSource& source)
{
    const std::scoped_lock lock(_mutex);
    std::erase(_sources, &source);
}

void AudioMixer::Render(std::span<float> output)
{
    std::ranges::fill(output, 0.0f);
    _renderedFrames += std::ssize(output) / AudioFormat::Channels;

    const std::scoped_lock lock(_mutex);
    for (AudioSource* source : _sources)
        source->MixInto(output);
    const float volume = _listenerVolume;
    for (float& sample : output)
        sample = std::clamp(sample * volume, -1.0f, 1.0f);
    for (const AudioTap& tap : _taps)
        tap(output);
}

void AudioMixer::RenderElapsed(double seconds)
{
    std::array<float, AudioFormat::BlockFrames * AudioFormat::Channels> block;
    _framesDue += seconds * AudioFormat::SampleRate;
    while (_framesDue >= 1) {
        const auto frames = static_cast<std::size_t>(std::min<double>(_framesDue, AudioFormat::BlockFrames));
        Render(std::span(block).first(frames * AudioFormat::Channels));
        _framesDue -= static_cast<double>(frames);
    }
}

// The card takes sound in bursts, so its position is too coarse to show pictures by. The clock is stretched
// gently towards it instead.
double AudioMixer::PacedByDevice(double seconds)
{
    const double played = AudioFormat::TimeOf(_renderedFrames);
    const double drift = played - _deviceLead - (_time + seconds);
    if (std::abs(drift) > MaxDeviceDrift) {
        _deviceLead += drift;
        return seconds;
    }
    return seconds + drift * std::min(seconds, 1.0);
}

} // namespace ViviruZI::Engine
