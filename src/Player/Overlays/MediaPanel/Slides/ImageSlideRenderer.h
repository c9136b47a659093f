#pragma once

#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"
#include "Player/Overlays/MediaPanel/Slides/SlidePicture.h"

#include <optional>

namespace ViviruZI::Player::MediaPanel {

/// A picture with its title. The slide stays grey when the picture cannot be had.
class ImageSlideRenderer : public ISlideRenderer {
public:
    explicit ImageSlideRenderer(std::filesystem::path mediaFolderPath) : _mediaFolderPath(std::move(mediaFolderPath)) {}

    Toolkit::Ref<> Root() const override { return _root; }
    void Build(const PlaybackSlide& slide) override;

private:
    void Load(const std::filesystem::path& file);

    std::filesystem::path _mediaFolderPath;
    Toolkit::Owned<> _root;
    std::optional<SlidePicture> _picture;
};

} // namespace ViviruZI::Player::MediaPanel
