/*
 * Gives recorded sound from one of three places behind a common Source: an SDL capture device, a
 * WAV file or silence. A process-wide Choice, behind its own lock, says which; DeviceNames and
 * Open copy it and then work without the lock. A device pushes its samples in from SDL's thread,
 * while file and silence work out from the clock how many samples are due whenever Take is called.
 * A change of the choice affects later calls to Open, not the source that a microphone already
 * has.
 */
#include "Engine/Audio/Microphone.h"

#include "Core/Log.h"
#include "Core/Time/Clock.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/IAudioStream.h"
#include "Engine/LogCategories.h"

#include <SDL.h>

#include <atomic>

namespace ViviruZI::Engine {
namespace {

enum class Kind { Devices, File, Silence };

struct Choice {
    std::mutex Lock;
    Kind Current = Kind::Devices;
    std::filesystem::path File;
    /// Whether the devices hold a start of SDL's audio, which a choice of something else gives back.
    bool HoldsAudio = false;
};

Choice& TheChoice()
{
    static Choice choice;
    return choice;
}

constexpr const char* fileDevice = "WAV file";
constexpr const char* silentDevice = "Silent microphone";

} // namespace

// Defined here so that the header needs nothing of SDL. Take hands each sample out once.
struct Microphone::Source {
    virtual ~Source() = default;
    virtual bool IsRecording() const = 0;
    virtual std::vector<float> Take() = 0;
};

namespace {

/// Sound at the pace of the clock from `start`: the file's, then silence.
class PacedSource : public Microphone::Source {
public:
    PacedSource(std::vector<float> samples, int sampleRate, TimePoint start)
        : _samples(std::move(samples)), _sampleRate(sampleRate), _start(start)
    {
    }

    bool IsRecording() const override { return true; }

    // The count comes from the whole time since `start`, not from the time since the last call, so
    // fractions of a sample do not add up to a drift. At 16 kHz, 160 samples are due after 10 ms;
    // a call at 25 ms finds 400 due and gives the 240 that are left.
    std::vector<float> Take() override
    {
        auto due = static_cast<std::int64_t>(ToSeconds(Clock::Now() - _start) * _sampleRate);
        std::vector<float> taken(static_cast<size_t>(std::max<std::int64_t>(0, due - _delivered)));
        for (auto& sample : taken) {
            // `_delivered` also counts the silence after the sound's end, as it is both the place
            // in the file and the measure of what was given.
            auto at = static_cast<size_t>(_delivered++);
            sample = at < _samples.size() ? _samples[at] : 0.0f;
        }
        return taken;
    }

private:
    std::vector<float> _samples;
    int _sampleRate;
    TimePoint _start;
    std::int64_t _delivered = 0;
};

class DeviceSource : public Microphone::Source {
public:
    // Closing the device ends the callbacks, which write to this object, before `Lock` and
    // `Captured` are destroyed.
    ~DeviceSource() override
    {
        if (Device)
            SDL_CloseAudioDevice(Device);
    }

    // A device that is still paused counts as not recording, so this turns true only after Open
    // has started it.
    bool IsRecording() const override { return Device && SDL_GetAudioDeviceStatus(Device) == SDL_AUDIO_PLAYING; }

    std::vector<float> Take() override
    {
        std::lock_guard lock(Lock);
        return std::exchange(Captured, {});
    }

    // Runs on SDL's audio thread. The length is in bytes: 2048 of them are 512 floats. When the
    // buffer is over its limit, the oldest samples go.
    static void Capture(void* data, Uint8* bytes, int length)
    {
        auto* self = static_cast<DeviceSource*>(data);
        const auto* samples = reinterpret_cast<const float*>(bytes);
        std::lock_guard lock(self->Lock);
        self->Captured.insert(self->Captured.end(), samples, samples + length / static_cast<int>(sizeof(float)));
        // A second at most, should nobody take it.
        constexpr size_t limit = 48000 * 2;
        if (self->Captured.size() > limit)
            self->Captured.erase(self->Captured.begin(), self->Captured.end() - static_cast<std::ptrdiff_t>(limit));
    }

    SDL_AudioDeviceID Device = 0;
    std::mutex Lock;
    std::vector<float> Captured; // guarded by Lock
};

// Takes the choice's lock itself, so a caller must not hold it. SDL counts its starts, and
// `HoldsAudio` keeps this code to a single one however often it is called; a start that failed is
// tried again at the next call.
bool OpenCapture()
{
    std::lock_guard lock(TheChoice().Lock);
    if (!TheChoice().HoldsAudio)
        TheChoice().HoldsAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return TheChoice().HoldsAudio;
}

/// With the lock held. SDL's audio stops once nobody else holds it either, and the next start picks its driver anew.
void ReleaseCapture()
{
    // Clearing the flag as it is read gives the start back just once. A second quit would take
    // away a start that other code holds.
    if (std::exchange(TheChoice().HoldsAudio, false))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

void Microphone::UseFile(std::filesystem::path wav)
{
    std::lock_guard lock(TheChoice().Lock);
    TheChoice().Current = Kind::File;
    TheChoice().File = std::move(wav);
    ReleaseCapture();
}

void Microphone::UseSilence()
{
    std::lock_guard lock(TheChoice().Lock);
    TheChoice().Current = Kind::Silence;
    ReleaseCapture();
}

void Microphone::UseDevices()
{
    std::lock_guard lock(TheChoice().Lock);
    // SDL's audio is not started here but when the devices are first listed or opened.
    TheChoice().Current = Kind::Devices;
}

std::vector<std::string> Microphone::DeviceNames()
{
    Kind kind;
    {
        // The lock is let go before OpenCapture, which takes the same one and would otherwise
        // deadlock.
        std::lock_guard lock(TheChoice().Lock);
        kind = TheChoice().Current;
    }
    if (kind == Kind::File)
        return {fileDevice};
    if (kind == Kind::Silence)
        return {silentDevice};
    std::vector<std::string> names;
    if (!OpenCapture())
        return names;
    // The argument 1 asks for capture devices. SDL may give a negative count when it cannot tell,
    // and then the loop does not run.
    for (int i = 0; i < SDL_GetNumAudioDevices(1); ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1))
            names.emplace_back(name);
    return names;
}

std::pair<int, int> Microphone::RatesOf(const std::string&)
{
    // Files and silence take any rate, and SDL converts to the one asked for.
    return {0, 0};
}

std::unique_ptr<Microphone> Microphone::Open(const std::string& device, int sampleRate)
{
    // A file plays from the moment it is asked for, as a voice does: the time that reading it takes is not added to
    // every word of it.
    const auto asked = Clock::Now();
    std::filesystem::path file;
    Kind kind;
    {
        std::lock_guard lock(TheChoice().Lock);
        kind = TheChoice().Current;
        file = TheChoice().File;
    }
    if (kind == Kind::Silence)
        return std::unique_ptr<Microphone>(
            new Microphone(std::make_unique<PacedSource>(std::vector<float>{}, sampleRate, asked), sampleRate, 1));
    if (kind == Kind::File) {
        auto clip = AudioClip::Load(file);
        if (!clip) {
            Log::Error(Logs::Plain, "the microphone's file {} holds no sound", file.string());
            return nullptr;
        }
        // The clip is in the mixer's format; the microphone gives one channel at the rate asked for.
        auto stereo = clip->Samples();
        std::vector<float> mono;
        const double step = static_cast<double>(AudioFormat::SampleRate) / sampleRate;
        // Takes the nearest earlier frame: at 16 kHz the step is 3, so frames 0, 3, 6 and so on
        // are used. The condition looks at the right-hand sample, so both halves of a frame are
        // inside the clip.
        for (double at = 0; static_cast<size_t>(at) * 2 + 1 < stereo.size(); at += step) {
            auto frame = static_cast<size_t>(at) * 2;
            mono.push_back(0.5f * (stereo[frame] + stereo[frame + 1]));
        }
        return std::unique_ptr<Microphone>(
            new Microphone(std::make_unique<PacedSource>(std::move(mono), sampleRate, asked), sampleRate, 1));
    }
    if (!OpenCapture())
        return nullptr;
    auto source = std::make_unique<DeviceSource>();
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    // Floats in the machine's own byte order, as Capture reads the bytes without converting them.
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = DeviceSource::Capture;
    // SDL keeps this bare pointer. It stays good when `source` is moved into the microphone,
    // because only the ownership moves, not the object.
    wanted.userdata = source.get();
    SDL_AudioSpec got{};
    // The last argument allows no changes, so SDL converts to the rate and channel asked for. A
    // null name means the system's default device.
    source->Device = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &wanted, &got, 0);
    if (!source->Device)
        return nullptr;
    // SDL opens a device paused; without this call Capture would not run.
    SDL_PauseAudioDevice(source->Device, 0);
    return std::unique_ptr<Microphone>(new Microphone(std::move(source), got.freq, got.channels));
}

Microphone::Microphone(std::unique_ptr<Source> source, int sampleRate, int channels)
    : _source(std::move(source)), _sampleRate(sampleRate), _channels(channels)
{
}

// Defined here because deleting `_source` needs the whole of Source, which the header only
// declares.
Microphone::~Microphone() = default;

bool Microphone::IsRecording() const
{
    return _source->IsRecording();
}

std::vector<float> Microphone::Take()
{
    return _source->Take();
}

} // namespace ViviruZI::Engine
