#pragma once

#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"
#include "Player/Overlays/MediaPanel/Slides/PdfPageLoader.h"

#include <optional>

namespace ViviruZI::Player::MediaPanel {

/// The pages of a document, one below the other.
class PdfSlideRenderer : public ISlideRenderer {
public:
    PdfSlideRenderer(std::filesystem::path mediaFolderPath, float cardWidth)
        : _mediaFolderPath(std::move(mediaFolderPath)), _cardWidth(cardWidth)
    {
    }

    Toolkit::Ref<> Root() const override { return _root; }
    void Build(const PlaybackSlide& slide) override;

    /// Empty for a document without pages.
    Toolkit::Ref<Toolkit::ScrollView> ScrollView() const override { return _root.As<Toolkit::ScrollView>(); }

private:
    std::filesystem::path _mediaFolderPath;
    float _cardWidth;
    Toolkit::Owned<> _root;
    std::optional<PdfPageLoader> _pageLoader;
};

} // namespace ViviruZI::Player::MediaPanel
