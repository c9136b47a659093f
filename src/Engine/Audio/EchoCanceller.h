#pragma once

#include <memory>
#include <span>
#include <vector>

namespace webrtc {
class AudioProcessing;
}

namespace ViviruZI::Engine {

/// Takes what the speaker played out of what the microphone recorded, in frames of 10 ms: an adaptive echo canceller
/// that finds the room's delay itself, a noise suppressor and, if asked, a digital gain control. Single channel, one
/// rate for both sides, one thread.
class EchoCanceller {
public:
    /// A rate of 8, 16, 32 or 48 kHz.
    explicit EchoCanceller(int sampleRate, bool gainControl = true);
    ~EchoCanceller();
    EchoCanceller(const EchoCanceller&) = delete;
    EchoCanceller& operator=(const EchoCanceller&) = delete;

    static bool TakesRate(int sampleRate);

    /// What the speaker played; whole frames are taken in at once, the rest when it is whole.
    void Played(std::span<const float> samples);
    /// What the microphone recorded; gives what was processed of it so far, in whole frames.
    std::vector<float> Recorded(std::span<const float> samples);

private:
    struct Deleter {
        void operator()(webrtc::AudioProcessing* processing) const;
    };

    int _sampleRate;
    size_t _frame;
    std::unique_ptr<webrtc::AudioProcessing, Deleter> _processing;
    std::vector<float> _played;
    std::vector<float> _recorded;
};

} // namespace ViviruZI::Engine
