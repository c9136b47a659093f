#pragma once

#include "Engine/Graphics/Gl/GlObject.h"
#include "Engine/Math/Vectors.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ViviruZI::Engine {

class Image;

enum class PixelFormat { Rgba8, Rg8, R8 };
enum class TextureFilter { Nearest, Bilinear, Trilinear };
enum class TextureWrap { Clamp, Repeat };

struct TextureOptions {
    bool MipMaps = false;
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap WrapU = TextureWrap::Clamp;
    TextureWrap WrapV = TextureWrap::Clamp;
    int Anisotropy = 1;
    /// OpenGL ES has no such sampler state: a shader that cares passes it to `texture`.
    float MipMapBias = 0;
    /// For a picture that comes anew many times a second, as a call's video does: each whole upload goes into the
    /// other of two textures on the GPU. Into the one that a frame still being drawn reads, the upload would wait
    /// until that frame is done.
    bool Streamed = false;
};

/// Pixels on the GPU. In pictures and render textures alike, (0, 0) is the bottom-left corner. Main thread only.
class Texture {
public:
    /// A texture of the given pixels, packed, the first row in memory at v = 0; without any, they are undefined until
    /// `Upload`.
    Texture(int width, int height, PixelFormat format = PixelFormat::Rgba8, TextureOptions options = {},
            const void* pixels = nullptr);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    /// A picture larger than the GPU allows is scaled down to fit.
    static std::shared_ptr<Texture> FromImage(const Image& image, TextureOptions options = {});
    /// Null when the file is missing or is not a picture. Decode large files with `Image::Load` on a worker instead.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, TextureOptions options = {});
    /// A picture of ours such as "images/logo.png", shared among its users; null when missing. Without `mipMaps` it
    /// is filtered bilinearly, which spares the making of mip-maps for a picture that is never drawn much smaller.
    static std::shared_ptr<Texture> FromAsset(const std::string& name, bool mipMaps = true);
    /// Decodes the picture of an asset on a worker, for a `FromAsset` of it that is to come: that call takes the
    /// decoded picture, waiting for it if need be, instead of reading the file itself.
    static void PrefetchAsset(const std::string& name);
    /// Forgets the pictures decoded in advance that no `FromAsset` has taken.
    static void DropPrefetched();
    static std::shared_ptr<Texture> White();
    static std::shared_ptr<Texture> Black();

    static int MaxSize();
    /// What all textures take, without their mip-maps.
    static std::int64_t TotalBytes();

    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    PixelSize Size() const { return _size; }
    PixelFormat Format() const { return _format; }

    const TextureOptions& Options() const { return _options; }
    void SetWrap(TextureWrap u, TextureWrap v);
    void SetAnisotropy(int level);
    void SetMipMapBias(float bias) { _options.MipMapBias = bias; }

    /// Replaces every pixel. The first row in memory lands at v = 0; a `rowBytes` of 0 means packed rows.
    void Upload(const void* pixels, int rowBytes = 0);
    /// Replaces every pixel with a picture of the texture's size, upright as `FromImage` makes it: the picture's top
    /// row, first in memory, lands at v = 1.
    void Upload(const Image& image);
    void UploadRegion(int x, int y, int width, int height, const void* pixels, int rowBytes = 0);

    /// Brings the mip-maps up to date, if there are any, and binds the texture to a texture unit.
    void Bind(int unit = 0) const;
    unsigned Id() const { return _object.Id(); }

    /// Copies an RGBA texture back from the GPU, which waits for all drawing to finish.
    Image Read() const;

protected:
    void Allocate(PixelSize size, const void* pixels = nullptr);
    void ContentChanged();

private:
    /// A picture turned over already, bottom row first as a texture holds it, which goes up with the texture's first
    /// use rather than now.
    Texture(Image upturned, TextureOptions options);
    static std::shared_ptr<Texture> FromUpturned(Image upturned, TextureOptions options);

    void ApplyOptions();
    /// Gives the texture its storage, of its size, with these pixels or undefined ones.
    void Store(const void* pixels) const;
    /// Sends the picture that waits for the texture's first use, if there is one.
    void SendWaitingPicture() const;
    /// Before a whole upload of a streamed texture: the other of its two textures on the GPU becomes the one in use.
    void TakeSpare();
    std::int64_t Bytes() const;

    GlObject _object;
    /// The streamed texture's other one, made at its second upload.
    GlObject _spare;
    PixelSize _size{0};
    PixelFormat _format;
    TextureOptions _options;
    mutable bool _mipMapsAreStale = false;
    mutable std::unique_ptr<Image> _waitingPicture;
};

} // namespace ViviruZI::Engine
