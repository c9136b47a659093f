#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

namespace ViviruZI::Engine {

/// The one form that sound takes inside the engine: interleaved stereo floats at 48 kHz.
struct AudioFormat {
    static constexpr int SampleRate = 48000;
    static constexpr int Channels = 2;
    static constexpr int BlockFrames = 1024;

    static std::int64_t FrameAt(double seconds) { return std::llround(seconds * SampleRate); }
    static double TimeOf(std::int64_t frame) { return static_cast<double>(frame) / SampleRate; }
};

/// Hears blocks of sound as they are mixed. It runs on the audio thread and must not call the mixer or a source.
using AudioTap = std::function<void(std::span<const float> samples)>;

/// Something that makes sound on demand.
class IAudioStream {
public:
    virtual ~IAudioStream() = default;

    /// Writes the next samples over `block`, which arrives silent, and returns false once nothing more will follow.
    /// Runs on the audio thread.
    virtual bool Read(std::span<float> block) = 0;
};

} // namespace ViviruZI::Engine
