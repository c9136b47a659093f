#pragma once

#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"

namespace ViviruZI::Player::MediaPanel {

/// A video that plays once by itself, and again when it is clicked. Stopping it is left to the panel.
class VideoSlideRenderer : public ISlideRenderer {
public:
    VideoSlideRenderer(std::filesystem::path mediaFolderPath, FlatMediaController* flatMediaController)
        : _mediaFolderPath(std::move(mediaFolderPath)), _flatMediaController(flatMediaController)
    {
    }

    Toolkit::Ref<> Root() const override { return _root; }
    void Build(const PlaybackSlide& slide) override;

private:
    std::filesystem::path _mediaFolderPath;
    FlatMediaController* _flatMediaController;
    Toolkit::Owned<> _root;
};

} // namespace ViviruZI::Player::MediaPanel
