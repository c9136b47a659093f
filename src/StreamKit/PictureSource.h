#pragma once

#include "Core/Subscription.h"
#include "Core/Time/Clock.h"
#include "Engine/Graphics/Capture/PictureCapture.h"
#include "Engine/Media/Encoding/H264Encoder.h"

#include <functional>
#include <memory>

namespace ViviruZI::StreamKit {

struct KitSettings;

/// The headset's view as a live H.264 stream at a steady rate: what was last drawn is sent again when nothing new was
/// drawn, so that the stream's clock runs with the wall's. Each picture carries the time it was shown, which holds the
/// stream to the wall's clock when the device cannot keep the rate. Pictures come back on the main thread.
class PictureSource {
public:
    using Sink = std::function<void(Engine::EncodedPicture)>;

    /// Taps the engine's pictures when an engine runs; `Feed` gives them otherwise.
    PictureSource(const KitSettings& settings, Sink sink);
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;
    ~PictureSource();

    /// Pixels of the settings' size, bottom row first.
    void Feed(Engine::CapturedPixels pixels) { _latest = std::move(pixels); }
    void RequestKeyPicture() { _encoder->RequestKeyPicture(); }

private:
    void OnPictureDrawn(unsigned framebuffer, Engine::PixelSize size);
    void Tick();

    std::shared_ptr<Sink> _delivery;
    std::unique_ptr<Engine::PictureCapture> _capture;
    std::unique_ptr<Engine::H264Encoder> _encoder;
    Engine::CapturedPixels _latest;
    Duration _period;
    TimePoint _lastCapture{};
    TimePoint _lastDrawn{};
    Subscription _drawn;
    Subscription _tick;
};

} // namespace ViviruZI::StreamKit
