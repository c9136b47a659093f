#pragma once

#include "Core/Time/Clock.h"
#include "Engine/Graphics/Capture/PictureCapture.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ViviruZI::Engine {

/// One picture of a live stream: an H.264 access unit in Annex B form, with its sequence headers when it is a key
/// picture, so that a receiver can begin with any key picture.
struct EncodedPicture {
    std::string Bytes;
    std::int64_t Index = 0;
    bool IsKey = false;
    /// When the picture was shown, as given to `Submit`: a receiver times the stream by it, whatever the encoder kept
    /// up with.
    TimePoint ShownAt{};
};

struct H264Settings {
    PixelSize Size{1280, 720};
    int FramesPerSecond = 30;
    int BitrateKbps = 2500;
    /// The longest that a receiver that joins waits for a picture that it can begin with.
    int KeyPictureSeconds = 1;
};

/// Encodes pictures for a live stream on a thread of its own, with no picture that waits for a later one. Handing a
/// picture over never waits: when the encoder falls behind, the oldest picture that waits is dropped.
class H264Encoder {
public:
    /// Called on the encoder's thread.
    using Sink = std::function<void(EncodedPicture)>;

    /// Throws `std::runtime_error` when the system's libraries have no H.264 encoder.
    H264Encoder(H264Settings settings, Sink sink);
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;
    /// Encodes nothing more and waits for the thread.
    ~H264Encoder();

    /// Pixels of the settings' size, and when they were shown.
    void Submit(CapturedPixels pixels, TimePoint shownAt);
    /// The next picture encoded is a key picture, as a receiver that joins or carries on needs.
    void RequestKeyPicture() { _keyRequested = true; }

private:
    struct Codec;
    void Run();

    H264Settings _settings;
    Sink _sink;
    std::unique_ptr<Codec> _codec;
    std::mutex _mutex;
    std::condition_variable _wake;
    /// Guarded by `_mutex`.
    std::deque<std::pair<CapturedPixels, TimePoint>> _waiting;
    /// Guarded by `_mutex`.
    bool _stopping = false;
    std::atomic<bool> _keyRequested = true;
    std::jthread _thread;
};

} // namespace ViviruZI::Engine
