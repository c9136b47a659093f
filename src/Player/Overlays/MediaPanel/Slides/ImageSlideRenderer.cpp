/*
 * Builds a picture slide from the attachment's file and adds its title. A missing file and a
 * failed load end alike, with a warning and a grey background, and the title is shown in either
 * case.
 */
#include "Player/Overlays/MediaPanel/Slides/ImageSlideRenderer.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Data/Lookup/MediaNaming.h"
#include "Player/LogCategories.h"
#include "Player/Overlays/MediaPanel/Slides/SlideParts.h"

namespace ViviruZI::Player::MediaPanel {

namespace {

constexpr Engine::Color MissingPictureColor{0.2f, 0.2f, 0.2f, 1};

} // namespace

void ImageSlideRenderer::Build(const PlaybackSlide& slide)
{
    _root = Toolkit::Make().WithClass("media-panel__slide-media");
    const auto file = SlideParts::AttachmentFile(
        _mediaFolderPath, slide, [](std::string_view id) { return MediaNaming::FlatMediaFileName(id, false); });
    // Without a file name there is no warning and no grey, just the title.
    if (!file.empty())
        Load(file);
    SlideParts::AddMediaTitle(_root, slide.Title);
}

void ImageSlideRenderer::Load(const std::filesystem::path& file)
{
    if (!Files::Exists(file)) {
        Log::Warning(Logs::MediaPanel, "Image not found: {}", file.string());
        _root->Style().SetBackgroundColor(MissingPictureColor);
        return;
    }
    // The picture works on `_root` and is declared after it in the class, so it is destroyed
    // first.
    _picture.emplace(_root, file, [this](std::string_view reason) {
        Log::Warning(Logs::MediaPanel, "Failed to load image: {}", reason);
        _root->Style().SetBackgroundColor(MissingPictureColor);
    });
}

} // namespace ViviruZI::Player::MediaPanel
