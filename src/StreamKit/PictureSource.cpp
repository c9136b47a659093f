#include "StreamKit/PictureSource.h"

#include "Core/Async/MainLoop.h"
#include "Core/Time/Clock.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Redraw.h"
#include "StreamKit/KitSettings.h"

namespace ViviruZI::StreamKit {

PictureSource::PictureSource(const KitSettings& settings, Sink sink)
    : _delivery(std::make_shared<Sink>(std::move(sink))), _period(FromSeconds(1.0 / settings.FramesPerSecond))
{
    const Engine::PixelSize size{settings.Width, settings.Height};
    // The encoder's thread hands each picture to the main thread, where it is dropped once the source has gone.
    _encoder = std::make_unique<Engine::H264Encoder>(
        Engine::H264Settings{
            .Size = size, .FramesPerSecond = settings.FramesPerSecond, .BitrateKbps = settings.BitrateKbps},
        [delivery = std::weak_ptr<Sink>(_delivery),
         poster = MainLoop::Current().GetPoster()](Engine::EncodedPicture picture) {
            poster.Post([delivery, picture = std::move(picture)]() mutable {
                if (const auto deliver = delivery.lock())
                    (*deliver)(std::move(picture));
            });
        });
    if (Engine::Runtime::Exists()) {
        _capture = std::make_unique<Engine::PictureCapture>(size);
        _drawn = Engine::Runtime::Current().OnPictureDrawn.Subscribe(
            [this](unsigned framebuffer, Engine::PixelSize drawnSize) { OnPictureDrawn(framebuffer, drawnSize); });
        // Frames in which nothing changed are not drawn, and a still view may not change for minutes: the stream's
        // first picture comes from a drawing of its own.
        Engine::RequestRedraw();
    }
    Tick();
}

PictureSource::~PictureSource() = default;

void PictureSource::OnPictureDrawn(unsigned framebuffer, Engine::PixelSize size)
{
    const auto now = Clock::Now();
    _lastDrawn = now;
    if (now - _lastCapture < _period)
        return;
    _lastCapture = now;
    if (auto pixels = _capture->Capture(framebuffer, size))
        _latest = std::move(pixels);
}

void PictureSource::Tick()
{
    // A copy that no later drawing will push out is finished by now; while pictures are drawn, the next capture
    // collects it.
    if (_capture && Clock::Now() - _lastDrawn >= _period) {
        if (auto pixels = _capture->TakePending())
            _latest = std::move(pixels);
    }
    _encoder->Submit(_latest, Clock::Now());
    _tick = MainLoop::Current().After(_period, [this] { Tick(); });
}

} // namespace ViviruZI::StreamKit
