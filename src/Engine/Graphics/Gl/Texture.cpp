/*
 * Keeps pictures in OpenGL textures and counts the bytes they take. A texture made from an
 * upturned picture holds it in memory until a use such as Bind, Read or an upload sends it; the
 * others get their storage when constructed. A change of content marks the mip-maps stale and asks
 * for a redraw, and the next Bind rebuilds them. Images are turned over on the way in, because
 * OpenGL counts rows from the bottom. Workers decode files ahead of time, while the OpenGL calls
 * stay with the thread that owns the context.
 */
#include "Engine/Graphics/Gl/Texture.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Assets.h"
#include "Engine/Graphics/Gl/Framebuffers.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Scene/Redraw.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <map>
#include <stdexcept>

namespace ViviruZI::Engine {

namespace {

// Counts the base level and a streamed texture's spare, but not mip-maps. Code that changes a
// texture's size or spare must adjust it in the same step.
std::int64_t totalBytes = 0;

struct GlFormat {
    GLint Internal;
    GLenum Layout;
    int BytesPerPixel;
};

GlFormat Describe(PixelFormat format)
{
    switch (format) {
    case PixelFormat::R8: return {GL_R8, GL_RED, 1};
    case PixelFormat::Rg8: return {GL_RG8, GL_RG, 2};
    case PixelFormat::Rgba8: break;
    }
    return {GL_RGBA8, GL_RGBA, 4};
}

GLint MinFilter(const TextureOptions& options)
{
    // The mip-map filters differ in whether they pick one level or mix two. Without mip-maps they
    // must not be used, since a texture that lacks its smaller levels is incomplete and cannot be
    // sampled.
    switch (options.Filter) {
    case TextureFilter::Nearest: return GL_NEAREST;
    case TextureFilter::Bilinear: return options.MipMaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case TextureFilter::Trilinear: break;
    }
    return options.MipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

GLint Wrap(TextureWrap wrap)
{
    return wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

/// 1 on a software renderer, where anisotropic filtering would cost more than the rest of the frame.
float MaxAnisotropy()
{
    // Found once, on the first call, which needs a current context.
    static const float limit = [] {
        const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const bool isSoftware = renderer.starts_with("llvmpipe") || renderer.starts_with("softpipe");
        float supported = 1;
        if (!isSoftware && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &supported);
        return supported;
    }();
    return limit;
}

/// A picture that fits the largest texture the GPU allows, scaled down when it does not.
std::optional<Image> FittedToGpu(const Image& image)
{
    const int longest = std::max(image.Width(), image.Height());
    if (longest <= Texture::MaxSize())
        return std::nullopt;
    const auto fit = [&](int side) {
        // Both sides shrink by the same factor: under a limit of 4096, 10000x1000 becomes
        // 4096x409. The product is taken in 64 bits so that it cannot overflow, and a very thin
        // picture keeps at least one texel.
        return std::max(1, static_cast<int>(std::int64_t{side} * Texture::MaxSize() / longest));
    };
    return image.Resized(fit(image.Width()), fit(image.Height()));
}

/// Pictures being decoded, or decoded, ahead of their first `FromAsset`, turned over for their texture. Only the
/// decoding and the turning leave the main thread.
class Prefetched {
public:
    static Prefetched& Shared()
    {
        static Prefetched shared;
        return shared;
    }

    void Start(std::filesystem::path file)
    {
        // A packaged_task cannot be copied, but a lambda holding a shared pointer to it can. The
        // pointer also keeps the task alive after Start returns.
        auto decode = std::make_shared<std::packaged_task<std::optional<Image>()>>([file] {
            auto picture = Image::Load(file);
            if (picture)
                picture->FlipVertically();
            return picture;
        });
        _pictures.insert_or_assign(std::move(file), decode->get_future());
        MainLoop::Current().Workers().Run([decode] { (*decode)(); }).Forget();
    }

    /// Nothing when the file was not prefetched, or its picture has been taken already; else the picture upturned.
    std::optional<Image> Take(const std::filesystem::path& file)
    {
        const auto found = _pictures.find(file);
        if (found == _pictures.end())
            return std::nullopt;
        auto picture = std::move(found->second);
        _pictures.erase(found);
        // Waits if the decoding is still under way, and rethrows what it threw. The entry is
        // erased beforehand, so it is gone in either case.
        return picture.get();
    }

    // Futures of a packaged_task do not wait when destroyed, so this returns at once even while
    // pictures are being decoded.
    void Clear() { _pictures.clear(); }

private:
    std::map<std::filesystem::path, std::future<std::optional<Image>>> _pictures;
};

} // namespace

Texture::Texture(int width, int height, PixelFormat format, TextureOptions options, const void* pixels)
    : _object(GlKind::Texture), _format(format), _options(options)
{
    // A driver that knows the filter sets aside room for the mip-maps at once, instead of moving the picture later.
    ApplyOptions();
    Allocate({width, height}, pixels);
}

// The driver clears the storage that it sets aside and then copies the picture in, which takes milliseconds for a
// screen's cover. A screen that is being built would wait for that before its fade-in could begin; the texture's first
// use, in the screen's first frame, does it instead.
Texture::Texture(Image upturned, TextureOptions options)
    : _object(GlKind::Texture),
      _size(upturned.Size()),
      _format(PixelFormat::Rgba8),
      _options(options),
      _waitingPicture(std::make_unique<Image>(std::move(upturned)))
{
    // Counted now, though the storage comes later, so that the destructor subtracts what was
    // added.
    totalBytes += Bytes();
    ApplyOptions();
}

/// A picture turned over already goes up in one piece, without the band by band turning of `Upload`.
std::shared_ptr<Texture> Texture::FromUpturned(Image upturned, TextureOptions options)
{
    if (auto fitted = FittedToGpu(upturned))
        return FromUpturned(std::move(*fitted), options);
    return std::shared_ptr<Texture>(new Texture(std::move(upturned), options));
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, TextureOptions options)
{
    // The fitted picture is within the limit, so the recursion goes one level deep.
    if (const auto fitted = FittedToGpu(image))
        return FromImage(*fitted, options);

    auto texture = std::make_shared<Texture>(image.Width(), image.Height(), PixelFormat::Rgba8, options);
    texture->Upload(image);
    // The upload left the mip-maps stale; binding builds them here instead of in the first draw.
    texture->Bind();
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, TextureOptions options)
{
    const auto image = Image::Load(file);
    return image ? FromImage(*image, options) : nullptr;
}

std::shared_ptr<Texture> Texture::FromAsset(const std::string& name, bool mipMaps)
{
    static std::map<std::pair<std::string, bool>, std::weak_ptr<Texture>> loaded;
    auto& entry = loaded[{name, mipMaps}];
    auto texture = entry.lock();
    // The cache holds weak pointers, so a texture is shared while someone owns it and freed
    // afterwards. One that outlived its context is still found, but its object tests false and the
    // file is loaded again.
    if (!texture || !texture->_object) {
        const auto file = AssetPath(name);
        const auto options = mipMaps ? TextureOptions{.MipMaps = true, .Filter = TextureFilter::Trilinear}
                                     : TextureOptions{.Filter = TextureFilter::Bilinear};
        texture = nullptr;
        if (auto upturned = Prefetched::Shared().Take(file))
            texture = FromUpturned(std::move(*upturned), options);
        else if (const auto image = Image::Load(file))
            texture = FromImage(*image, options);
        entry = texture;
    }
    return texture;
}

void Texture::PrefetchAsset(const std::string& name)
{
    if (!name.empty())
        Prefetched::Shared().Start(AssetPath(name));
}

void Texture::DropPrefetched()
{
    Prefetched::Shared().Clear();
}

std::shared_ptr<Texture> Texture::White()
{
    static std::shared_ptr<Texture> white;
    // The static pointer keeps the texel for later calls until its context is gone.
    if (!white || !white->_object)
        white = FromImage(Image(1, 1, {255, 255, 255, 255}));
    return white;
}

std::shared_ptr<Texture> Texture::Black()
{
    static std::shared_ptr<Texture> black;
    if (!black || !black->_object)
        black = FromImage(Image(1, 1, {0, 0, 0, 255}));
    return black;
}

Texture::~Texture()
{
    totalBytes -= _spare ? 2 * Bytes() : Bytes();
}

std::int64_t Texture::TotalBytes()
{
    return totalBytes;
}

int Texture::MaxSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void Texture::SetWrap(TextureWrap u, TextureWrap v)
{
    _options.WrapU = u;
    _options.WrapV = v;
    ApplyOptions();
}

void Texture::SetAnisotropy(int level)
{
    _options.Anisotropy = level;
    ApplyOptions();
}

void Texture::Upload(const void* pixels, int rowBytes)
{
    TakeSpare();
    UploadRegion(0, 0, Width(), Height(), pixels, rowBytes);
}

void Texture::Upload(const Image& image)
{
    if (image.Size() != Size())
        throw std::invalid_argument(fmt::format("a {}x{} picture does not fit a {}x{} texture", image.Width(),
                                                image.Height(), Width(), Height()));
    TakeSpare();
    // Turning the picture over a band at a time spares a second copy of a whole panorama.
    constexpr int BandRows = 128;
    for (int top = 0; top < image.Height(); top += BandRows) {
        Image band = image.Cropped(0, top, image.Width(), BandRows);
        band.FlipVertically();
        // Bands are placed in mirrored order: of 256 rows, the first 128 go to y = 128 and the
        // rest to y = 0. Using the band's own height lets a shorter last band end at 0 too.
        UploadRegion(0, image.Height() - top - band.Height(), band.Width(), band.Height(), band.Pixels().data());
    }
}

void Texture::UploadRegion(int x, int y, int width, int height, const void* pixels, int rowBytes)
{
    // A waiting picture must go first: it brings the storage that a partial update needs, and sent
    // later it would overwrite this region.
    SendWaitingPicture();
    const GlFormat format = Describe(_format);
    glBindTexture(GL_TEXTURE_2D, Id());
    // The default alignment of 4 would read a 5-pixel R8 row as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // OpenGL wants pixels here: 1024 bytes of RGBA make 256. Zero means that rows are as long as
    // the region is wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowBytes / format.BytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format.Layout, GL_UNSIGNED_BYTE, pixels);
    // This setting outlives the call, and Store, which does not set it, would read its rows at the
    // wrong distance.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    ContentChanged();
}

void Texture::Bind(int unit) const
{
    // The unit is chosen first because sending the picture binds the texture as well, and would
    // otherwise disturb another unit.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    SendWaitingPicture();
    glBindTexture(GL_TEXTURE_2D, Id());
    // The flag is cleared as it is read, so several uploads between two binds cost one rebuild.
    if (std::exchange(_mipMapsAreStale, false))
        glGenerateMipmap(GL_TEXTURE_2D);
}

Image Texture::Read() const
{
    // A waiting texture has no storage yet, and a framebuffer needs some to read from.
    SendWaitingPicture();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    const GlObject framebuffer(GlKind::Framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Id());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Id(), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return ReadFramebuffer(framebuffer.Id(), _size);
}

void Texture::Allocate(PixelSize size, const void* pixels)
{
    // The spare has the old size, so it is dropped, and a later whole upload makes a new one. Its
    // bytes are subtracted before _size changes, since Bytes depends on it.
    if (_spare) {
        totalBytes -= Bytes();
        _spare = {};
    }
    totalBytes -= Bytes();
    _size = glm::clamp(size, 1, MaxSize());
    totalBytes += Bytes();
    // A picture still waiting would otherwise replace the new content at the next use.
    _waitingPicture.reset();
    Store(pixels);
    ContentChanged();
}

void Texture::Store(const void* pixels) const
{
    const GlFormat format = Describe(_format);
    glBindTexture(GL_TEXTURE_2D, Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format.Internal, _size.x, _size.y, 0, format.Layout, GL_UNSIGNED_BYTE, pixels);
}

void Texture::SendWaitingPicture() const
{
    if (!_waitingPicture)
        return;
    // Moving it out empties the member, so the picture is sent once and its memory is freed on
    // return.
    const auto picture = std::move(_waitingPicture);
    Store(picture->Pixels().data());
    _mipMapsAreStale = _options.MipMaps;
}

void Texture::TakeSpare()
{
    if (!_options.Streamed)
        return;
    SendWaitingPicture();
    // Whole uploads alternate between two objects, so new pixels do not go into the one drawn
    // last. At first the spare is empty and a second object is made below; from then on the two
    // trade places. Id therefore changes with each such upload and must not be kept.
    std::swap(_object, _spare);
    if (_object)
        return;
    _object = GlObject(GlKind::Texture);
    // A new object starts with OpenGL's default filters and no storage, so it needs both before
    // the upload.
    ApplyOptions();
    Store(nullptr);
    totalBytes += Bytes();
}

std::int64_t Texture::Bytes() const
{
    // In 64 bits, since 32768x32768 in RGBA is 4 GiB, more than an int holds.
    return std::int64_t{_size.x} * _size.y * Describe(_format).BytesPerPixel;
}

void Texture::ContentChanged()
{
    _mipMapsAreStale = _options.MipMaps;
    RequestRedraw();
}

void Texture::ApplyOptions()
{
    glBindTexture(GL_TEXTURE_2D, Id());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(_options));
    // Magnifying never uses mip-maps, so the choice is between nearest and linear.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    _options.Filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(_options.WrapU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(_options.WrapV));
    // The parameter belongs to an extension, so it is left alone when the limit is 1. Otherwise a
    // level of 0 is raised to 1, and one above the limit is lowered to it.
    if (MaxAnisotropy() > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::clamp(static_cast<float>(_options.Anisotropy), 1.0f, MaxAnisotropy()));
    RequestRedraw();
}

} // namespace ViviruZI::Engine
