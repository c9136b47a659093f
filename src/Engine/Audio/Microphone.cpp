#include "Engine/Audio/Microphone.h"

#include "Core/Log.h"
#include "Core/Time/Clock.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/IAudioStream.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace ViviruZI::Engine {
namespace {

/// What is kept of sound that nobody collects.
constexpr double KeptSeconds = 1;

/// The capture device, whose thread hands over blocks that SDL has already turned into one channel at our rate.
class CaptureMicrophone final : public IMicrophone {
public:
    CaptureMicrophone(const std::string& device, int sampleRate) : _kept(static_cast<size_t>(sampleRate * KeptSeconds))
    {
        SDL_AudioSpec wanted{};
        wanted.freq = sampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.userdata = this;
        wanted.callback = [](void* self, Uint8* bytes, int size) {
            static_cast<CaptureMicrophone*>(self)->Receive(reinterpret_cast<const float*>(bytes),
                                                           static_cast<size_t>(size) / sizeof(float));
        };
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        _hasSubsystem = true;
        _device = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &wanted, nullptr, 0);
        if (_device != 0)
            SDL_PauseAudioDevice(_device, 0);
    }

    ~CaptureMicrophone() override
    {
        if (_device != 0)
            SDL_CloseAudioDevice(_device);
        if (_hasSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const { return _device != 0; }
    int Channels() const override { return 1; }

    void Read(std::vector<float>& frames) override
    {
        const std::scoped_lock lock(_lock);
        frames.insert(frames.end(), _pending.begin(), _pending.end());
        _pending.clear();
    }

private:
    void Receive(const float* samples, size_t count)
    {
        const std::scoped_lock lock(_lock);
        _pending.insert(_pending.end(), samples, samples + count);
        if (_pending.size() > _kept)
            _pending.erase(_pending.begin(), _pending.end() - static_cast<std::ptrdiff_t>(_kept));
    }

    const size_t _kept;
    SDL_AudioDeviceID _device = 0;
    bool _hasSubsystem = false;
    std::mutex _lock;
    std::vector<float> _pending; // guarded by _lock
};

/// Sound that is paced by the clock: a recording played once, then silence.
class PacedMicrophone final : public IMicrophone {
public:
    PacedMicrophone(std::vector<float> recording, int channels, int sampleRate)
        : _recording(std::move(recording)), _channels(channels), _sampleRate(sampleRate), _start(Clock::Now())
    {
    }

    int Channels() const override { return _channels; }

    void Read(std::vector<float>& frames) override
    {
        const auto now = static_cast<int64_t>(ToSeconds(Clock::Now() - _start) * _sampleRate);
        const int64_t first = std::max(_delivered, now - static_cast<int64_t>(_sampleRate * KeptSeconds));
        for (int64_t frame = first; frame < now; ++frame)
            for (int channel = 0; channel < _channels; ++channel) {
                const auto at = static_cast<size_t>(frame * _channels + channel);
                frames.push_back(at < _recording.size() ? _recording[at] : 0.0f);
            }
        _delivered = std::max(_delivered, now);
    }

private:
    std::vector<float> _recording;
    int _channels;
    int _sampleRate;
    TimePoint _start;
    int64_t _delivered = 0;
};

/// The mixer's stereo at 48 kHz, taken down to the microphone's rate.
std::vector<float> Resample(std::span<const float> stereo, int sampleRate)
{
    constexpr int Channels = AudioFormat::Channels;
    const size_t frames = stereo.size() / Channels;
    const double step = static_cast<double>(AudioFormat::SampleRate) / sampleRate;
    std::vector<float> result;
    result.reserve(static_cast<size_t>(static_cast<double>(frames) / step + 1) * Channels);
    for (double position = 0; position + 1 < static_cast<double>(frames); position += step) {
        const auto index = static_cast<size_t>(position);
        const auto weight = static_cast<float>(position - static_cast<double>(index));
        for (int channel = 0; channel < Channels; ++channel) {
            const float a = stereo[index * Channels + channel];
            const float b = stereo[(index + 1) * Channels + channel];
            result.push_back(a + (b - a) * weight);
        }
    }
    return result;
}

struct Configuration {
    std::optional<std::filesystem::path> WavFile;
    bool Headless = true;
    /// Put in place by a test.
    std::optional<std::pair<std::vector<std::string>, Microphones::Opener>> Replacement;
};

Configuration& Current()
{
    static Configuration configuration;
    return configuration;
}

std::vector<std::string> CaptureDevices()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {};
    std::vector<std::string> names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1))
            names.emplace_back(name);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

} // namespace

void Microphones::Configure(std::optional<std::filesystem::path> wavFile, bool headless)
{
    Current().WavFile = std::move(wavFile);
    Current().Headless = headless;
}

std::vector<std::string> Microphones::Devices()
{
    const auto& configuration = Current();
    if (configuration.Replacement)
        return configuration.Replacement->first;
    if (configuration.WavFile) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*configuration.WavFile, error))
            return {};
        return {configuration.WavFile->filename().string()};
    }
    if (configuration.Headless)
        return {"silence"};
    return CaptureDevices();
}

std::unique_ptr<IMicrophone> Microphones::Open(const std::string& device, int sampleRate)
{
    const auto& configuration = Current();
    if (configuration.Replacement)
        return configuration.Replacement->second(device, sampleRate);
    if (configuration.WavFile) {
        const auto clip = AudioClip::Load(*configuration.WavFile);
        if (!clip) {
            Log::Warning("[Audio] The microphone's file {} holds no sound", configuration.WavFile->string());
            return nullptr;
        }
        return std::make_unique<PacedMicrophone>(Resample(clip->Samples(), sampleRate), AudioFormat::Channels,
                                                 sampleRate);
    }
    if (configuration.Headless)
        return std::make_unique<PacedMicrophone>(std::vector<float>(), 1, sampleRate);
    auto capture = std::make_unique<CaptureMicrophone>(device, sampleRate);
    if (!capture->IsOpen()) {
        Log::Warning("[Audio] The microphone could not be opened: {}", SDL_GetError());
        return nullptr;
    }
    return capture;
}

Subscription Microphones::Replace(std::vector<std::string> devices, Opener open)
{
    Current().Replacement.emplace(std::move(devices), std::move(open));
    return Subscription([] { Current().Replacement.reset(); });
}

} // namespace ViviruZI::Engine
