#pragma once

#include "Core/Subscription.h"
#include "Core/Time/Clock.h"
#include "Engine/Audio/IAudioStream.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

namespace ViviruZI::Engine {

class AudioSource;

/// Sums every source into the one output, and is the clock that pictures follow so that they stay in step with it.
///
/// With a sound card the card's thread pulls the mix. Without one, `Update` mixes whatever has fallen due, so sounds
/// still end on time and taps still hear them.
class AudioMixer {
public:
    static AudioMixer& Instance();

    /// Sends the mix to the default sound card. False when there is none.
    bool OpenDevice();
    void CloseDevice();

    /// Brings `Time` up to date. The frame loop calls it every tick.
    void Update();

    /// Seconds of sound played so far. It runs smoothly at the sound card's pace and stands still while suspended.
    double Time() const { return _time; }

    /// Holds all sound and video while the application is in the background.
    void SetSuspended(bool suspended);

    /// The gain of everything that is heard, from 0 to 1.
    void SetListenerVolume(float volume) { _listenerVolume = volume; }

    /// The tap hears the output until the subscription ends, and is never called afterwards.
    /// The tests and benchmarks listen here to what would reach the loudspeaker.
    Subscription AddTap(AudioTap tap);

private:
    friend class AudioSource;

    AudioMixer() = default;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Render(std::span<float> output);
    void RenderElapsed(double seconds);
    double PacedByDevice(double seconds);

    std::uint32_t _device = 0;
    std::optional<TimePoint> _lastUpdate;
    double _time = 0;
    double _deviceLead = 0;
    double _framesDue = 0;
    bool _suspended = false;
    std::atomic<float> _listenerVolume = 1;
    std::atomic<std::int64_t> _renderedFrames = 0;

    std::mutex _mutex;
    std::vector<AudioSource*> _sources; // guarded by _mutex
    std::list<AudioTap> _taps;          // guarded by _mutex
};

} // namespace ViviruZI::Engine
