/*
 * Runs three lanes of element media: autoplayed sounds, toggled sounds and videos. Play and toggle
 * requests first resolve the element's file and are dropped without one, while muting and stopping
 * go to all three lanes.
 */
#include "Player/Host/ElementMedia.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Data/Lookup/MediaNaming.h"
#include "Player/LogCategories.h"

namespace ViviruZI::Player {
namespace {

bool Loops(const PlaybackElement& element)
{
    return element.Audio && element.Audio->Loop;
}

} // namespace

ElementMedia::ElementMedia(std::filesystem::path mediaFolderPath, std::function<void(bool)> duckScene)
    : _mediaFolderPath(std::move(mediaFolderPath))
{
    // Ducking reaches the scene's sound and the autoplay lane, but not the interactive one. The
    // callback captures this, so it must not run after this object is gone.
    _video->DuckBackgroundAudio = [this, duckScene = std::move(duckScene)](bool ducked) {
        duckScene(ducked);
        _autoplay.SetDucked(ducked);
    };
}

ElementMedia::~ElementMedia()
{
    // Two lanes are shared, and a renderer that has locked its weak pointer could keep one alive
    // beyond this object, so the lanes are shut down explicitly.
    _video->Dispose();
    _interactive->Dispose();
    _autoplay.Dispose();
}

void ElementMedia::PlayElementAudio(const PlaybackElement& element)
{
    // A path that is not empty implies that FlatMedia is set, which makes the dereference below
    // valid.
    if (const auto path = ResolveElementAudioPath(element); !path.empty())
        _autoplay.Play(path, element.FlatMedia->Volume, Loops(element), &element);
}

void ElementMedia::ToggleElementAudio(const PlaybackElement& element)
{
    if (const auto path = ResolveElementAudioPath(element); !path.empty())
        _interactive->Toggle(path, element.FlatMedia->Volume, Loops(element), &element);
}

void ElementMedia::SetMuted(bool muted)
{
    _video->SetMuted(muted);
    _interactive->SetMuted(muted);
    _autoplay.SetMuted(muted);
}

void ElementMedia::StopAll()
{
    _video->StopCurrentVideo();
    _interactive->Stop("scene cleared");
    _autoplay.Stop("scene cleared");
}

std::filesystem::path ElementMedia::ResolveElementAudioPath(const PlaybackElement& element) const
{
    const auto& media = element.FlatMedia;
    if (!media || media->Type != FlatMediaType::Audio || media->AttachmentId.empty() || _mediaFolderPath.empty())
        return {};
    auto path = _mediaFolderPath / MediaNaming::FlatAudioFileName(media->AttachmentId);
    if (Files::Exists(path))
        return path;
    Log::Warning(Logs::PlayerScene, "audio element {}: file not found at {}", element.Id, path.string());
    return {};
}

} // namespace ViviruZI::Player
