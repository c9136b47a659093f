/*
 * Reads a picture on a worker and then sets it as an element's background, unless the owning
 * object has gone in the meantime. Its destructor cancels the token that the coroutine checks
 * before and after the read.
 */
#include "Player/Overlays/MediaPanel/Slides/SlidePicture.h"

#include "Core/Async/WorkerPool.h"
#include "Engine/Graphics/Image.h"
#include "Player/Media/PlayerMediaFiles.h"

namespace ViviruZI::Player::MediaPanel {

using Engine::Image;

namespace {

Task<> LoadInto(Toolkit::Ref<> element, std::filesystem::path file, SlidePicture::FailureHandler onFailure,
                CancellationToken token)
{
    // Scrolling quickly through a document asks for many pages that are gone again before their turn.
    const auto picture = co_await RunOnWorker([file, token] {
        return token.IsCancellationRequested() ? Result<Image>() : PlayerMediaFiles::ReadPicture(file);
    });
    // A cancelled read returns an empty result, so this check must come before that is taken for a
    // failure and reported.
    if (token.IsCancellationRequested() || !element)
        co_return;
    if (picture.IsSuccess)
        element->Style().SetBackgroundImage(Engine::Texture::FromImage(picture.Value, SlidePicture::Options));
    else
        onFailure(file.string() + ": " + picture.Error);
}

} // namespace

SlidePicture::SlidePicture(Toolkit::Ref<> element, std::filesystem::path file, FailureHandler onFailure)
    : _element(std::move(element))
{
    LoadInto(_element, std::move(file), std::move(onFailure), _wanted.Token()).Forget();
}

SlidePicture::~SlidePicture()
{
    // Cancelling first keeps a picture still being read from reappearing after the background is
    // cleared.
    _wanted.Cancel();
    if (_element)
        _element->Style().Clear(Toolkit::Property::BackgroundImage);
}

} // namespace ViviruZI::Player::MediaPanel
