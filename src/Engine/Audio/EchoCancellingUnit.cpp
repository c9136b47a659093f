/*
 * Runs the microphone's recording through an echo canceller that is also given what the speaker
 * plays. The audio thread only adds to `_played`, in WritePlayback; the main thread takes that
 * sound in ReadCapture, feeds it and the new recording to the canceller, and hands out the result.
 * `_lock` guards just `_started` and `_played`, so the microphone, the canceller and `_processed`
 * must stay on the main thread.
 */
#include "Engine/Audio/EchoCancellingUnit.h"

#include "Core/Log.h"
#include "Engine/Audio/EchoCanceller.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Engine {

EchoCancellingUnit::EchoCancellingUnit() = default;

EchoCancellingUnit::~EchoCancellingUnit() = default;

bool EchoCancellingUnit::Start(int sampleRate)
{
    Stop();
    if (!EchoCanceller::TakesRate(sampleRate))
        return false;
    _sampleRate = sampleRate;
    if (!OpenMicrophone())
        return false;
    _canceller = std::make_unique<EchoCanceller>(sampleRate);
    // The flag goes up last and under the lock, so that WritePlayback divides by `_sampleRate`
    // only once it is set.
    std::lock_guard lock(_lock);
    _started = true;
    _played.clear();
    return true;
}

bool EchoCancellingUnit::OpenMicrophone()
{
    auto devices = Microphone::DeviceNames();
    _microphone = devices.empty() ? nullptr : Microphone::Open(devices.front(), _sampleRate);
    // The canceller is built for one channel at `_sampleRate`, so a microphone that gives anything
    // else is turned down.
    if (_microphone && (_microphone->SampleRate() != _sampleRate || _microphone->Channels() != 1)) {
        Log::Warning(Logs::Plain, "the echo canceller's microphone records at {} Hz, {} ch", _microphone->SampleRate(),
                     _microphone->Channels());
        _microphone.reset();
    }
    return _microphone != nullptr;
}

void EchoCancellingUnit::Stop()
{
    {
        std::lock_guard lock(_lock);
        _started = false;
        _played.clear();
    }
    _microphone.reset();
    _canceller.reset();
    _processed.clear();
}

bool EchoCancellingUnit::IsRunning() const
{
    return _microphone && _microphone->IsRecording();
}

bool EchoCancellingUnit::Restart()
{
    if (!_canceller)
        return false;
    // The old device is closed before another is opened. The canceller stays, since the rate is
    // the same.
    _microphone.reset();
    return OpenMicrophone() && IsRunning();
}

int EchoCancellingUnit::ReadCapture(std::span<float> samples)
{
    if (!_microphone || !_canceller)
        return 0;
    std::vector<float> played;
    {
        std::lock_guard lock(_lock);
        // Swapping keeps the lock short: the audio thread does not wait while the canceller works.
        played.swap(_played);
    }
    // The speaker's sound goes in before the recording that may hold its echo.
    _canceller->Played(played);
    auto processed = _canceller->Recorded(_microphone->Take());
    _processed.insert(_processed.end(), processed.begin(), processed.end());
    auto count = std::min(samples.size(), _processed.size());
    std::copy_n(_processed.begin(), count, samples.begin());
    // What did not fit waits for the next call: with 480 samples processed and room for 400, 80
    // stay.
    _processed.erase(_processed.begin(), _processed.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<int>(count);
}

int EchoCancellingUnit::WritePlayback(std::span<float> samples, int channels, int sampleRate)
{
    if (channels < 1 || sampleRate < 1)
        return 0;
    std::lock_guard lock(_lock);
    if (!_started)
        return 0;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // Nearest sample where the speaker's rate differs: the canceller needs the echo's shape, not its fidelity.
    const double step = static_cast<double>(sampleRate) / _sampleRate;
    // From 48 kHz to 16 kHz the step is 3, so frames 0, 3, 6 and so on are kept, and 960 frames
    // become 320 samples.
    for (double at = 0; static_cast<size_t>(at) < frames; at += step) {
        auto frame = static_cast<size_t>(at) * static_cast<size_t>(channels);
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += samples[frame + static_cast<size_t>(channel)];
        _played.push_back(sum / static_cast<float>(channels));
    }
    // Half a second at most, should the main thread stall.
    const auto limit = static_cast<size_t>(_sampleRate / 2);
    if (_played.size() > limit)
        _played.erase(_played.begin(), _played.end() - static_cast<std::ptrdiff_t>(limit));
    return static_cast<int>(frames);
}

} // namespace ViviruZI::Engine
