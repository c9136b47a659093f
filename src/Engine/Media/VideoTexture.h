#pragma once

#include "Engine/Math/Vectors.h"
#include "Engine/Media/VideoFrame.h"

#include <array>
#include <memory>

namespace ViviruZI::Engine {

class Material;
class Texture;

/// A video picture on the GPU, kept as its Y, U and V planes. A shader that includes "Picture.glsl" turns into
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
    std::array<std::shared_ptr<Texture>, 3> _planes;
    bool _wrapsAround = false;
};

} // namespace ViviruZI::Engine
