/*
 * Carries decoded video pictures from the remote track to whoever shows them. Subscribing hands
 * each picture to `OnVideoPicture`, which uploads it into a texture and passes that on through the
 * callback. `Watch` needs a track that is not null.
 */
#include "AiConversation/Call/AvatarPicture.h"

#include "AiConversation/LogCategories.h"
#include "Core/Log.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Rtc/Description/MediaTracks.h"

namespace ViviruZI::AiConversation {

AvatarPicture::AvatarPicture(Shown shown) : _shown(std::move(shown)) {}

AvatarPicture::~AvatarPicture() = default;

void AvatarPicture::Watch(std::shared_ptr<Engine::RemoteTrack> track)
{
    _track = std::move(track);
    _pictures = _track->Picture.Subscribe([this](const Engine::Image& picture) { OnVideoPicture(picture); });
    Log::Info(Logs::Anam, "avatar video track");
}

void AvatarPicture::Release()
{
    // The subscription ends before the track whose signal it listens to is let go.
    _pictures.Reset();
    _track.reset();
}

void AvatarPicture::OnVideoPicture(const Engine::Image& picture)
{
    try {
        ++_textures;
        // A change from 640x480 to 1280x720, say, replaces the texture; a stage still holding the
        // old one keeps it alive.
        if (!_texture || _texture->Size() != picture.Size()) {
            _texture = std::make_shared<Engine::Texture>(picture.Width(), picture.Height(), Engine::PixelFormat::Rgba8,
                                                         Engine::TextureOptions{.Streamed = true});
            Log::Info(Logs::Anam, "video texture #{}: {}x{}", _textures, picture.Width(), picture.Height());
        }
        _texture->Upload(picture);
        // Last: whoever is shown the picture may end the call, and this with it.
        _shown(_texture);
    } catch (const std::exception& error) {
        // Uses no member, as the callback may have ended this object before it threw.
        Log::Error(Logs::Anam, "the video could not be shown: {}", error.what());
    }
}

} // namespace ViviruZI::AiConversation
