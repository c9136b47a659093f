/*
 * Lays out a video slide and hands its parts to the media controller for playing. The overlay,
 * title and progress bar are built first, so a slide without a usable file still has its frame and
 * title. The first layout and clicks on the overlay share one play action.
 */
#include "Player/Overlays/MediaPanel/Slides/VideoSlideRenderer.h"

#include "Data/Lookup/MediaNaming.h"
#include "Player/Media/Lanes/FlatMediaController.h"
#include "Player/Media/PlayerMediaFiles.h"
#include "Player/Overlays/MediaPanel/Slides/SlideParts.h"
#include "Player/Overlays/MediaPanel/Slides/SlidePicture.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Player::MediaPanel {

using namespace Toolkit;

void VideoSlideRenderer::Build(const PlaybackSlide& slide)
{
    _root = Make().WithClass("media-panel__slide-media media-panel__video-slide");
    const auto overlay = _root->Add().WithClass("media-panel__video-overlay").Unpickable();
    overlay->Style().SetOpacity(0);
    overlay->Add<Label>(Icons::Play).WithClass("media-panel__video-play-icon").Unpickable();
    SlideParts::AddMediaTitle(_root, slide.Title);
    const auto bar = _root->Add().WithClass("media-panel__progress-bar").Unpickable();
    const auto fill = bar->Add().WithClass("media-panel__progress-fill").Unpickable();

    const auto video = SlideParts::AttachmentFile(
        _mediaFolderPath, slide, [](std::string_view id) { return MediaNaming::FlatMediaFileName(id, true); });
    if (video.empty() || !_flatMediaController)
        return;

    // Without a thumbnail the slide shows no picture before the video and after it.
    const auto picture = PlayerMediaFiles::ReadPicture(
        SlideParts::AttachmentFile(_mediaFolderPath, slide, MediaNaming::FlatThumbnailFileName));
    // Made once here and captured, so a replay uses the same texture; null when there is no
    // thumbnail to read.
    const auto thumbnail =
        picture.IsSuccess ? Engine::Texture::FromImage(picture.Value, SlidePicture::Options) : nullptr;
    // The root and the controller are read through the renderer when this runs, so the renderer
    // must outlive the handlers.
    const auto play = [this, video, volume = slide.Volume, overlay, thumbnail, fill] {
        _flatMediaController->PlayVideo(video, volume, _root, overlay, thumbnail, fill);
    };
    overlay->AddManipulator<Clickable>(play);
    // Playback waits for the layout, when the root has its size.
    SlideParts::OnFirstLayout(_root, play);
}

} // namespace ViviruZI::Player::MediaPanel
