#pragma once

#include "Core/Subscription.h"

#include <functional>
#include <memory>

namespace ViviruZI::Engine {
class Image;
class Texture;
struct RemoteTrack;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

/// The avatar's picture: each one that the call's video track decodes goes into one texture for the stage, made anew
/// only when the picture's size changes. On the main thread.
class AvatarPicture {
public:
    /// Called with the texture each time a picture went into it.
    using Shown = std::function<void(const std::shared_ptr<Engine::Texture>&)>;

    explicit AvatarPicture(Shown shown);
    ~AvatarPicture();
    AvatarPicture(const AvatarPicture&) = delete;
    AvatarPicture& operator=(const AvatarPicture&) = delete;

    /// The video track's pictures are shown from now on.
    void Watch(std::shared_ptr<Engine::RemoteTrack> track);
    /// No picture is shown any more; the texture stays for a stage that still draws it.
    void Release();

private:
    void OnVideoPicture(const Engine::Image& picture);

    Shown _shown;
    std::shared_ptr<Engine::RemoteTrack> _track;
    Subscription _pictures;
    std::shared_ptr<Engine::Texture> _texture;
    int _textures = 0;
};

} // namespace ViviruZI::AiConversation
