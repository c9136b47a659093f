#pragma once

#include "Core/Event.h"
#include "Core/Time/Clock.h"
#include "Engine/Audio/IAudioStream.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Rtc/Receive/Concealment.h"
#include "Engine/Rtc/Receive/LevelRestore.h"
#include "Engine/Rtc/Receive/PlayoutCushion.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

class PeerConnection;

/// A track whose sound the application supplies: single-channel floats at any rate, which may change between
/// blocks. Any thread. Its stream ends with it.
class AudioSender {
public:
    AudioSender(const AudioSender&) = delete;
    AudioSender& operator=(const AudioSender&) = delete;
    ~AudioSender();

    /// Throws `RtcError` once the track is gone.
    void Push(std::span<const float> samples, int sampleRate);

    struct Native;

private:
    friend class PeerConnection;
    explicit AudioSender(std::shared_ptr<Native> native) : _native(std::move(native)) {}
    std::shared_ptr<Native> _native;
};

/// A track whose pictures the application supplies. Their size may change. Any thread.
class VideoSender {
public:
    VideoSender(const VideoSender&) = delete;
    VideoSender& operator=(const VideoSender&) = delete;
    ~VideoSender();

    void Push(const Image& picture);

    struct Native;

private:
    friend class PeerConnection;
    explicit VideoSender(std::shared_ptr<Native> native) : _native(std::move(native)) {}
    std::shared_ptr<Native> _native;
};

/// The sound of a remote track, as a stream for an `AudioSource`. The network fills it and the mixer drains it; a
/// backlog that the mixer does not take is cut short. Where the mixer finds it dry in the middle of speech, it plays
/// a concealment of what is missing rather than silence.
class RemoteAudioStream : public IAudioStream {
public:
    bool Read(std::span<float> block) override;

    /// As much as is there, up to the block's size: the number of samples taken. Nothing is made up.
    size_t Take(std::span<float> block);

    /// What the decoder gave: sound as it was received, sound from just after a loss (which it gives quieter than it
    /// was sent at first), or sound that it made up for packets lost in a run, which only says how long the loss was.
    enum class Decoded { Received, AfterLoss, MadeUp };

    /// The network's thread. For made-up samples the stream makes up as much from what came before them, and joins the
    /// sound that follows into it; sound from just after a loss it brings back to the voice's level.
    void Append(std::span<const float> samples, Decoded decoded = Decoded::Received);
    void End() { _ended = true; }

    /// For a listener that records the sound rather than plays it: nothing that arrives is cut, however long it waits.
    void KeepEverything() { _keepsEverything = true; }

private:
    static constexpr size_t Channels = AudioFormat::Channels;
    /// The takes over which the least that waits is weighed: half a second of sound.
    static constexpr size_t TrimWindow = AudioFormat::SampleRate * Channels / 2;
    /// What is left waiting of that least, for packets that come a little late: 10 ms.
    static constexpr size_t TrimSlack = AudioFormat::SampleRate * Channels / 100;
    /// Below this peak the sound that would go counts as a pause.
    static constexpr float QuietPeak = 0.02f;
    /// How long a mixer that takes nothing is waited for: one that runs on the frame loop is away for a stalled frame,
    /// and comes back to take all that fell due meanwhile.
    static constexpr Duration MostAway = std::chrono::seconds(1);

    /// With the lock held: `Take`.
    size_t TakeLocked(std::span<float> block);
    /// With the lock held: leaves out about the first `count` samples, where what follows is most like what would have
    /// been played.
    void CutFront(size_t count);
    /// With the lock held: the cushion, in samples.
    size_t CushionSamples() const;

    std::mutex _lock;
    std::vector<float> _pending;        // guarded by _lock
    size_t _leastLeft = SIZE_MAX;       // guarded by _lock
    size_t _takenInWindow = 0;          // guarded by _lock
    std::optional<TimePoint> _lastTake; // guarded by _lock
    /// Whether sound came since the stream began: only then is a take that finds too little a hold of the path.
    bool _flowing = false;    // guarded by _lock
    PlayoutCushion _cushion;  // guarded by _lock
    Concealment _concealment; // guarded by _lock
    /// What stands in for the decoder's own concealment, at the end that the network fills.
    Concealment _repair;   // guarded by _lock
    LevelRestore _restore; // guarded by _lock
    std::atomic<bool> _ended = false;
    std::atomic<bool> _keepsEverything = false;
};

/// A track that the far end sends.
struct RemoteTrack {
    /// "audio" or "video".
    std::string Kind;
    /// For sound.
    std::shared_ptr<RemoteAudioStream> Audio;
    /// For video: each decoded picture, on the main thread. A picture that the main thread has not taken yet is
    /// replaced by the next.
    Event<const Image&> Picture;
};

} // namespace ViviruZI::Engine
