/*
 * Takes the echo of played sound out of a mono recording with WebRTC's audio processing, which
 * works on frames of 10 ms. `Played` supplies the reference and `Recorded` returns the processed
 * microphone signal. Each accepts any number of samples, processes the whole frames and keeps the
 * remainder in its own buffer for its next call.
 */
#include "Engine/Audio/EchoCanceller.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include <stdexcept>

namespace ViviruZI::Engine {
namespace {

/// What the sound card and the room add between a block's playing and its echo's recording, as a first guess that the
/// canceller then corrects by itself.
constexpr int RoomDelayMs = 40;

} // namespace

void EchoCanceller::Deleter::operator()(webrtc::AudioProcessing* processing) const
{
    delete processing;
}

bool EchoCanceller::TakesRate(int sampleRate)
{
    return sampleRate == 8000 || sampleRate == 16000 || sampleRate == 32000 || sampleRate == 48000;
}

// A frame is a hundredth of the rate, such as 480 samples at 48000 Hz. Throws when the rate is not
// accepted or the processing cannot be initialised.
EchoCanceller::EchoCanceller(int sampleRate, bool gainControl)
    : _sampleRate(sampleRate), _frame(static_cast<size_t>(sampleRate / 100))
{
    if (!TakesRate(sampleRate))
        throw std::invalid_argument(fmt::format("the echo canceller takes no {} Hz", sampleRate));
    webrtc::Config config;
    // The configuration takes ownership of the options passed to it.
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    _processing.reset(webrtc::AudioProcessing::Create(config));
    // In order: the recording's input and output, then the played sound's input and output, all
    // mono at the same rate so that nothing is resampled here.
    webrtc::ProcessingConfig streams{{webrtc::StreamConfig(sampleRate, 1), webrtc::StreamConfig(sampleRate, 1),
                                      webrtc::StreamConfig(sampleRate, 1), webrtc::StreamConfig(sampleRate, 1)}};
    if (_processing->Initialize(streams) != webrtc::AudioProcessing::kNoError)
        throw std::runtime_error("the echo canceller would not start");
    _processing->echo_cancellation()->Enable(true);
    _processing->echo_cancellation()->set_suppression_level(webrtc::EchoCancellation::kHighSuppression);
    _processing->noise_suppression()->Enable(true);
    _processing->noise_suppression()->set_level(webrtc::NoiseSuppression::kModerate);
    _processing->high_pass_filter()->Enable(true);
    if (gainControl) {
        _processing->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
        _processing->gain_control()->Enable(true);
    }
}

EchoCanceller::~EchoCanceller() = default;

void EchoCanceller::Played(std::span<const float> samples)
{
    _played.insert(_played.end(), samples.begin(), samples.end());
    webrtc::StreamConfig stream(_sampleRate, 1);
    size_t at = 0;
    // At 16000 Hz a frame has 160 samples: with 400 waiting, two frames are processed, `at` ends
    // at 320 and 80 samples stay behind.
    for (; at + _frame <= _played.size(); at += _frame) {
        float* channel = _played.data() + at;
        // The output overwrites the input in the buffer and is erased below, since only the
        // canceller's knowledge of the played sound matters.
        _processing->ProcessReverseStream(&channel, stream, stream, &channel);
    }
    _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(at));
}

std::vector<float> EchoCanceller::Recorded(std::span<const float> samples)
{
    _recorded.insert(_recorded.end(), samples.begin(), samples.end());
    webrtc::StreamConfig stream(_sampleRate, 1);
    size_t at = 0;
    for (; at + _frame <= _recorded.size(); at += _frame) {
        float* channel = _recorded.data() + at;
        // WebRTC expects the delay anew before every recorded frame, so this belongs inside the
        // loop.
        _processing->set_stream_delay_ms(RoomDelayMs);
        // A refused frame is logged but still returned with the others, so the recording keeps its
        // length.
        if (int error = _processing->ProcessStream(&channel, stream, stream, &channel))
            Log::Debug(Logs::Plain, "the echo canceller refused a frame ({})", error);
    }
    // The result's length can differ from the input's: at 16000 Hz, two calls with 100 samples
    // return none and then 160, leaving 40. Callers must accept an empty result.
    std::vector<float> processed(_recorded.begin(), _recorded.begin() + static_cast<std::ptrdiff_t>(at));
    _recorded.erase(_recorded.begin(), _recorded.begin() + static_cast<std::ptrdiff_t>(at));
    return processed;
}

} // namespace ViviruZI::Engine
