#include "Engine/Graphics/Capture/PictureCapture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace ViviruZI::Engine {

namespace {

/// Restores what the capture binds, so that it can run between any two draws.
class SavedBindings {
public:
    SavedBindings()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_draw);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &_pack);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_texture);
        _scissor = glIsEnabled(GL_SCISSOR_TEST);
    }
    SavedBindings(const SavedBindings&) = delete;
    SavedBindings& operator=(const SavedBindings&) = delete;
    ~SavedBindings()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(_read));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(_draw));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(_pack));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_texture));
        if (_scissor)
            glEnable(GL_SCISSOR_TEST);
    }

private:
    GLint _read = 0, _draw = 0, _pack = 0, _texture = 0;
    GLboolean _scissor = GL_FALSE;
};

std::size_t ByteCount(PixelSize size)
{
    return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
}

/// A picture held in several samples cannot be read as it stands: it is resolved by a blit.
bool IsMultisampled(unsigned framebuffer)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return sampleBuffers != 0;
}

} // namespace

/// Memory for pictures, kept once their last holder lets go: a fresh picture of some megabytes would cost more to
/// allocate, and to fill with zeros, than to copy.
class PictureCapture::Pool : public std::enable_shared_from_this<Pool> {
public:
    explicit Pool(std::size_t bytes) : _bytes(bytes) {}

    /// Pixels of the pool's size whose content is left over from an earlier picture.
    std::shared_ptr<std::vector<std::uint8_t>> Take()
    {
        std::unique_ptr<std::vector<std::uint8_t>> pixels;
        {
            const std::scoped_lock lock(_mutex);
            if (!_kept.empty()) {
                pixels = std::move(_kept.back());
                _kept.pop_back();
            }
        }
        if (!pixels)
            pixels = std::make_unique<std::vector<std::uint8_t>>(_bytes);
        return {pixels.release(), [pool = weak_from_this()](std::vector<std::uint8_t>* released) {
                    std::unique_ptr<std::vector<std::uint8_t>> owned(released);
                    if (const auto alive = pool.lock())
                        alive->Keep(std::move(owned));
                }};
    }

private:
    /// As many as a stream holds at once: two that wait for the encoder, one that it encodes and one in hand.
    static constexpr std::size_t KeptLimit = 4;

    void Keep(std::unique_ptr<std::vector<std::uint8_t>> pixels)
    {
        const std::scoped_lock lock(_mutex);
        if (_kept.size() < KeptLimit)
            _kept.push_back(std::move(pixels));
    }

    std::size_t _bytes;
    std::mutex _mutex;
    /// Guarded by `_mutex`.
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> _kept;
};

PictureCapture::PictureCapture(PixelSize size)
    : _size(size),
      _pool(std::make_shared<Pool>(ByteCount(size))),
      _target(GlKind::Framebuffer),
      _colour(GlKind::Texture),
      _readBuffers{GlObject(GlKind::Buffer), GlObject(GlKind::Buffer)}
{
    const SavedBindings saved;
    glBindTexture(GL_TEXTURE_2D, _colour.Id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target.Id());
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour.Id(), 0);
    for (const auto& buffer : _readBuffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.Id());
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(ByteCount(size)), nullptr, GL_STREAM_READ);
    }
}

PictureCapture::~PictureCapture() = default;

CapturedPixels PictureCapture::Capture(unsigned framebuffer, PixelSize framebufferSize)
{
    const SavedBindings saved;
    glDisable(GL_SCISSOR_TEST);
    unsigned source = framebuffer;
    if (framebufferSize != _size || IsMultisampled(framebuffer)) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target.Id());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const float scale = std::min(static_cast<float>(_size.x) / static_cast<float>(framebufferSize.x),
                                     static_cast<float>(_size.y) / static_cast<float>(framebufferSize.y));
        const int width = static_cast<int>(static_cast<float>(framebufferSize.x) * scale);
        const int height = static_cast<int>(static_cast<float>(framebufferSize.y) * scale);
        const int left = (_size.x - width) / 2, bottom = (_size.y - height) / 2;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, framebufferSize.x, framebufferSize.y, left, bottom, left + width, bottom + height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        source = _target.Id();
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _readBuffers[static_cast<std::size_t>(_next)].Id());
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _filled[static_cast<std::size_t>(_next)] = true;
    // The copy into the other buffer has had a frame to finish.
    _next = 1 - _next;
    return Collect(_next);
}

CapturedPixels PictureCapture::TakePending()
{
    // A pack buffer left bound would turn the next read into client memory, a screenshot's, into a copy into it.
    const SavedBindings saved;
    return Collect(1 - _next);
}

CapturedPixels PictureCapture::Collect(int slot)
{
    const auto index = static_cast<std::size_t>(slot);
    if (!_filled[index])
        return nullptr;
    _filled[index] = false;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _readBuffers[index].Id());
    const auto bytes = ByteCount(_size);
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
    if (!mapped)
        return nullptr;
    auto pixels = _pool->Take();
    std::memcpy(pixels->data(), mapped, bytes);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    return pixels;
}

} // namespace ViviruZI::Engine
