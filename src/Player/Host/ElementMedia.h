#pragma once

#include "Data/Playback/PlaybackElement.h"
#include "Player/Media/Lanes/ElementAudioController.h"
#include "Player/Media/Lanes/FlatMediaController.h"

namespace ViviruZI::Player {

/// The sounds and videos that belong to elements rather than to the scene.
class ElementMedia {
public:
    /// `duckScene` turns the scene's own sound down while an element's video plays.
    ElementMedia(std::filesystem::path mediaFolderPath, std::function<void(bool)> duckScene);
    ~ElementMedia();

    FlatMediaController& Video() { return *_video; }
    ElementAudioController& InteractiveAudio() { return *_interactive; }
    /// For the renderers of a scene, which may outlive this object.
    std::weak_ptr<FlatMediaController> VideoLane() const { return _video; }
    std::weak_ptr<ElementAudioController> InteractiveLane() const { return _interactive; }

    void PlayElementAudio(const PlaybackElement& element);
    void ToggleElementAudio(const PlaybackElement& element);

    void SetMuted(bool muted);
    void SetAutoplayPaused(bool paused) { _autoplay.SetPaused(paused); }
    void StopAll();

private:
    /// Empty when the element has no sound, or its file is missing.
    std::filesystem::path ResolveElementAudioPath(const PlaybackElement& element) const;

    std::filesystem::path _mediaFolderPath;
    ElementAudioController _autoplay{"autoplay", ElementAudioController::DefaultAutoplayVoices};
    std::shared_ptr<ElementAudioController> _interactive = std::make_shared<ElementAudioController>("interactive", 1);
    std::shared_ptr<FlatMediaController> _video = std::make_shared<FlatMediaController>();
};

} // namespace ViviruZI::Player
