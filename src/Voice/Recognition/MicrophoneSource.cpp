/*
 * Opens a microphone and turns its float frames into 16-bit mono blocks. After Begin, each Update
 * takes what has gathered, converts it and raises it if it passes the gate, until End closes the
 * device. The raised span views a buffer that the next conversion overwrites, so a listener must
 * copy what it keeps.
 */
#include "Voice/Recognition/MicrophoneSource.h"

#include "Core/Log.h"
#include "Voice/LogCategories.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Voice {

void MicrophoneSource::Begin(std::optional<std::string> device)
{
    if (IsCapturing())
        return;
    const auto devices = Engine::Microphone::DeviceNames();
    if (devices.empty()) {
        Log::Warning(Logs::Voice, "MicrophoneSource: no microphone device available");
        return;
    }
    _device = device.value_or(devices.front());
    _microphone = Engine::Microphone::Open(_device, SampleRate);
    if (!_microphone)
        Log::Warning(Logs::Voice, "MicrophoneSource: no microphone device available");
}

void MicrophoneSource::End()
{
    _microphone.reset();
}

bool MicrophoneSource::Convert(std::span<const float> frames, int channels, float minRms, std::vector<int16_t>& samples)
{
    samples.clear();
    // Samples that do not fill a last frame are dropped: 7 floats in two channels make 3 frames.
    const size_t count = frames.size() / static_cast<size_t>(std::max(channels, 1));
    double squares = 0;
    for (size_t frame = 0; frame < count; ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += frames[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        // Clamping first keeps the product within 16 bits. Channels of 0.5 and 0.25 average 0.375,
        // which is stored as 12287.
        const float value = std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f);
        samples.push_back(static_cast<int16_t>(value * 32767.0f));
        squares += static_cast<double>(value) * value;
    }
    // The samples are filled in even when the gate refuses the block.
    return minRms <= 0 || std::sqrt(squares / static_cast<double>(std::max<size_t>(count, 1))) >= minRms;
}

void MicrophoneSource::Update()
{
    if (!_microphone)
        return;
    _frames = _microphone->Take();
    if (_frames.empty())
        return;
    if (Convert(_frames, _microphone->Channels(), MinRms, _block))
        FrameCaptured.Raise(std::span<const int16_t>(_block));
}

} // namespace ViviruZI::Voice
