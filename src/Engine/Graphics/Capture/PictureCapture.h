#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Math/Vectors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ViviruZI::Engine {

/// RGBA pixels of a fixed size, bottom row first as OpenGL reads them. Shared, so that a picture can be handed on
/// and sent again without a copy.
using CapturedPixels = std::shared_ptr<const std::vector<std::uint8_t>>;

/// Takes small copies of what was drawn without waiting for the graphics driver: a picture is scaled into a buffer
/// of the capture's size, letterboxed in black, and comes back one capture later, once the copy has had a frame to
/// finish. A picture of the capture's size is read as it was drawn. Main thread only, but the pixels that it gives
/// may be let go of on any thread: their memory serves a later picture.
class PictureCapture {
public:
    explicit PictureCapture(PixelSize size);
    PictureCapture(const PictureCapture&) = delete;
    PictureCapture& operator=(const PictureCapture&) = delete;
    ~PictureCapture();

    /// Starts a copy of `framebuffer`, and gives the pixels of the copy before it (null after the first).
    CapturedPixels Capture(unsigned framebuffer, PixelSize framebufferSize);
    /// The pixels of the last copy, when nothing was drawn since; null when they were given already.
    CapturedPixels TakePending();

private:
    class Pool;

    CapturedPixels Collect(int slot);

    PixelSize _size;
    std::shared_ptr<Pool> _pool;
    GlObject _target;
    GlObject _colour;
    std::array<GlObject, 2> _readBuffers;
    std::array<bool, 2> _filled{};
    int _next = 0;
};

} // namespace ViviruZI::Engine
