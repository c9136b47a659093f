#pragma once

#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Media/VideoFrame.h"

#include <memory>
#include <vector>

namespace ViviruZI::Engine {

class Material;

/// A video picture on the GPU, kept as luma and chroma planes. A shader that includes "Picture.glsl" turns into
/// colour only the pixels that it draws, which for a panorama is a small part of them.
class VideoTexture {
public:
    /// Uploads a picture and makes the material show it in place of its main texture.
    void Show(const VideoFrame& frame, Material& material);

    /// Frees the planes and makes the material show its main texture again.
    void Hide(Material& material);

    /// For a 360-degree picture, whose right edge meets its left one.
    void SetWrapsAround(bool wraps) { _wrapsAround = wraps; }

private:
    void Upload(std::shared_ptr<Texture>& texture, const VideoFrame::Plane& plane, PixelFormat format) const;

    std::shared_ptr<Texture> _luma;
    std::shared_ptr<Texture> _chroma;
    std::vector<std::uint8_t> _chromaPairs;
    bool _wrapsAround = false;
};

} // namespace ViviruZI::Engine
