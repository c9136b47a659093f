/*
 * Builds a bubble with an arrow and fills its body with text, or with a picture, a video thumbnail
 * or a waveform and perhaps a caption. AddMedia makes the media container first, because the three
 * loaders draw into it. Video and sound play through lanes that are locked at the click, so a
 * click after a lane is gone does nothing. The sound lane's events carry an owner, and the tooltip
 * reacts only to those that carry its own address.
 */
#include "Player/Rendering/Elements/TooltipRenderer.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Data/Lookup/MediaNaming.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Runtime/Time.h"
#include "Player/LogCategories.h"
#include "Player/Media/Lanes/AudioWaveform.h"
#include "Player/Media/Lanes/ElementAudioController.h"
#include "Player/Media/Lanes/FlatMediaController.h"
#include "Player/Media/Lanes/FlatMediaLetterbox.h"
#include "Player/Media/PlayerMediaFiles.h"
#include "Player/Rendering/ElementSizes.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Player {
namespace {

using namespace Toolkit;

constexpr float ArrowWidth = 20;
constexpr float ArrowHeight = 14;
constexpr float ArrowRadius = 2;
constexpr Color MissingImageColor{0.2f, 0.2f, 0.2f, 1};
constexpr Color MissingThumbnailColor{0.1f, 0.1f, 0.1f, 1};

void DrawArrow(Painter& painter)
{
    painter.BeginPath().MoveTo({0, 0}).LineTo({ArrowWidth, 0});
    // The arc rounds the tip at (10, 14), and closing the path draws the rest of the left side
    // back to (0, 0).
    painter.ArcTo({ArrowWidth / 2, ArrowHeight}, {0, 0}, ArrowRadius).ClosePath().Fill(Engine::Colors::White);
}

} // namespace

TooltipRenderer::TooltipRenderer(std::shared_ptr<const PlaybackElement> element, float width,
                                 const RenderContext& context)
    : ElementRenderer(element, "tooltip"), _context(context)
{
    const auto& media = element->FlatMedia;
    // Without a media folder there is nothing to load from, so the tooltip shows its text instead.
    const bool hasMedia = media && !context.MediaFolderPath.empty();
    const bool hasCaption = element->Label && !element->Label->Text.empty();
    Log::Info(Logs::TooltipRenderer, "{}: FlatMedia={}, mediaFolder={}, hasMedia={}", element->Id,
              media ? fmt::format("{} {}x{}", media->Type, media->Width, media->Height) : "null",
              context.MediaFolderPath.empty() ? "null" : context.MediaFolderPath.string(), BoolText(hasMedia));

    _root.WithClass("player-tooltip")->Style().SetWidth(width);
    const auto body = _root->Add().WithClass("player-tooltip__body");
    const auto arrow = _root->Add().WithName("tooltip-arrow").WithClass("player-tooltip__arrow");
    arrow->AddDrawing(DrawArrow);
    if (hasMedia)
        AddMedia(body);
    // Media without a caption gets no label. Otherwise Text() would write the type's name beside
    // the media of an element that has no label.
    if (!hasMedia || hasCaption) {
        const auto holder = hasMedia ? body->Add().WithClass("player-tooltip__text") : body;
        holder->Add<Label>(Text()).WithClass("player-tooltip__label");
    } else {
        // The arrow goes behind the picture, which it would otherwise cut into.
        _root->AddClass("player-tooltip--bare");
        arrow->SendToBack();
    }
}

// Defined here because the header only declares AudioWaveform, and the unique_ptr needs the
// complete type to destroy it.
TooltipRenderer::~TooltipRenderer() = default;

void TooltipRenderer::AddMedia(const Ref<>& body)
{
    const auto& media = *_element->FlatMedia;
    _mediaContainer = body.WithClass("player-tooltip__body--media")->Add().WithClass("player-tooltip__media");
    // This ratio, made from a size of zero, stays for a sound or after a failed load. ShowPicture
    // replaces it once there is a picture.
    _mediaContainer->Style().SetAspectRatio(AspectOf(0, 0));
    switch (media.Type) {
    case FlatMediaType::Image: return LoadImage();
    case FlatMediaType::Video: return LoadVideoThumbnail();
    case FlatMediaType::Audio: return LoadAudioStrip();
    }
}

void TooltipRenderer::LoadImage()
{
    const auto& media = *_element->FlatMedia;
    const auto path = _context.MediaFolderPath / MediaNaming::FlatMediaFileName(media.AttachmentId, false);
    auto picture = PlayerMediaFiles::ReadPicture(path);
    if (picture.IsSuccess)
        return ShowPicture(FlatMediaLetterbox::Trim(std::move(picture.Value), media.Width, media.Height));

    if (Files::Exists(path))
        Log::Warning(Logs::TooltipRenderer, "Failed to load image {}: {}", path.string(), picture.Error);
    else
        Log::Warning(Logs::TooltipRenderer, "Flat image not found: {}", path.string());
    _mediaContainer->Style().SetBackgroundColor(MissingImageColor);
}

void TooltipRenderer::LoadVideoThumbnail()
{
    const auto& media = *_element->FlatMedia;
    const auto path = _context.MediaFolderPath / MediaNaming::FlatThumbnailFileName(media.AttachmentId);
    Log::Info(Logs::TooltipRenderer, "Loading video thumbnail: {} exists={}", path.string(),
              BoolText(Files::Exists(path)));
    // A missing thumbnail does not stop the video: this dark ground stays, and the play overlay is
    // added all the same.
    _mediaContainer->Style().SetBackgroundColor(MissingThumbnailColor);
    if (const auto picture = PlayerMediaFiles::ReadPicture(path); picture.IsSuccess) {
        ShowPicture(picture.Value);
        Log::Info(Logs::TooltipRenderer, "Thumbnail loaded: {}x{}", picture.Value.Width(), picture.Value.Height());
    } else if (Files::Exists(path)) {
        Log::Warning(Logs::TooltipRenderer, "Failed to load thumbnail: {}", picture.Error);
    }

    const auto overlay = AddPlayOverlay();
    const auto video = _context.MediaFolderPath / MediaNaming::FlatMediaFileName(media.AttachmentId, true);
    // The path and the volume are fixed when the tooltip is built, while _loadedTexture is read at
    // the click and is null if no thumbnail was loaded.
    overlay->On<ClickEvent>([this, overlay, video, volume = media.Volume] {
        if (const auto lane = _context.FlatVideo.lock())
            lane->PlayVideo(video, volume, _mediaContainer, overlay, _loadedTexture, nullptr);
    });
}

void TooltipRenderer::LoadAudioStrip()
{
    const auto& media = *_element->FlatMedia;
    _waveform = std::make_unique<AudioWaveform>(
        media.Waveform, _context.PrimaryColor, AudioWaveform::TooltipWidthPercent, AudioWaveform::TooltipHeightPercent);
    _mediaContainer->Add(_waveform->Root());
    // The width comes from the layout, so the waveform is rebuilt from the measured width whenever
    // the geometry changes.
    _waveform->MeasuredElement()->On<GeometryChangedEvent>(
        [this] { _waveform->Rebuild(_waveform->MeasuredElement()->Width()); });
    _audioOverlay = AddPlayOverlay().WithClass("player-tooltip__audio-overlay");
    // Child 0 is the play icon, the one child that AddPlayOverlay gives the overlay.
    _audioOverlay->ChildAt(0)->AddClass("player-tooltip__audio-play-icon");

    const auto path = _context.MediaFolderPath / MediaNaming::FlatAudioFileName(media.AttachmentId);
    // This return and the next leave the waveform and its overlay in view, but without a click
    // handler or subscriptions.
    if (!Files::Exists(path))
        return Log::Warning(Logs::TooltipRenderer, "audio not found: {}", path.string());
    const auto lane = _context.InteractiveAudio.lock();
    if (!lane)
        return;
    // The result of Toggle goes straight to the overlay: false shows the play icon again and puts
    // the progress back to 0.
    _audioOverlay->On<ClickEvent>([this, weak = _context.InteractiveAudio, path, volume = media.Volume] {
        Log::Info(Logs::ElementAudio, "click element={} frame={}", _element->Id, Engine::Time::FrameCount());
        if (const auto shared = weak.lock())
            ShowAudioPlaying(shared->Toggle(path, volume, false, this));
    });
    // Without the owner test, the sound of another element would move this waveform.
    // _subscriptions is the last member, so it is destroyed before the waveform that both handlers
    // use.
    _subscriptions += lane->OnProgress.Subscribe([this](const void* owner, float fraction) {
        if (owner == this)
            _waveform->SetProgress(fraction);
    });
    _subscriptions += lane->OnPlaybackEnded.Subscribe([this](const void* owner) {
        if (owner == this)
            ShowAudioPlaying(false);
    });
}

void TooltipRenderer::ShowPicture(const Engine::Image& picture)
{
    // The texture is kept in a member because a later click on a video hands it to the lane.
    _loadedTexture = Engine::Texture::FromImage(picture, {.MipMaps = true, .Filter = Engine::TextureFilter::Trilinear});
    _mediaContainer->Style()
        .SetBackgroundImage(_loadedTexture)
        .SetAspectRatio(AspectOf(picture.Width(), picture.Height()));
}

void TooltipRenderer::ShowAudioPlaying(bool isPlaying)
{
    // Only the opacity changes, so the overlay keeps its place and its click handler while the
    // sound plays.
    _audioOverlay->Style().SetOpacity(isPlaying ? 0 : 1);
    if (!isPlaying)
        _waveform->SetProgress(0);
}

Ref<> TooltipRenderer::AddPlayOverlay()
{
    const auto overlay = _mediaContainer->Add().WithClass("player-tooltip__media-overlay");
    overlay->Add<Label>(Icons::Play).WithClass("player-tooltip__media-play");
    return overlay;
}

} // namespace ViviruZI::Player
