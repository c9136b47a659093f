#pragma once

#include "AiConversation/Stage/AiConversationStage.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Scene/Handle.h"
#include "Player/Media/Flat/AmbientGlow.h"

#include <vector>

namespace ViviruZI::Engine {
class Material;
class RenderTexture;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

/// A quad of the stage: its node and the renderer that draws it.
struct StageQuad {
    Engine::Handle<Engine::Node> Node;
    Engine::Handle<Engine::MeshRenderer> Renderer;
    std::shared_ptr<Engine::Material> Material;

    explicit operator bool() const { return Node && Renderer; }
};

/// What one stage holds. The surround's half lives in AiConversationSurround.cpp.
struct AiConversationStage::Parts {
    Engine::Handle<AnamSession> Session;
    Subscriptions SessionEvents;
    std::shared_ptr<Engine::Texture> Source;
    std::shared_ptr<Engine::RenderTexture> Hold;
    double BlitResumesAt = 0;
    /// The source holds a picture that the hold has not copied yet.
    bool NewPicture = false;
    bool Showing = false;
    float Fade = 0;
    float Picture = 0;
    bool PictureShown = false;
    double RevealedAt = 0;
    bool FirstWordLogged = false;
    /// The routines that run over frames: -1 while not running, else the time they have run.
    double RevealTime = -1;
    double PictureTime = -1;
    StageQuad Screen;
    ClosedCallback OnClosed;
    float DistanceMetres = 0;
    Engine::Vec2 FrameMetres{0, 0};
    /// Real time since start-up, while the app is away.
    std::optional<Duration> AwaySince;
    int AwayTimes = 0;
    Duration Away{};
    bool Paused = false;
    bool Unfocused = false;
    /// The whole seconds of the countdown last raised, once it was raised.
    std::optional<std::optional<std::chrono::seconds>> LastWholeSecond;
    ConversationEnding Ending = ConversationEnding::TraineeLeft;
    bool AnswerRefused = false;
    bool LibraryMissing = false;
    bool NeverConnected = false;
    bool NetworkBlocked = false;
    std::string AudioReport;

    // The surround.
    bool Ambilight = true;
    bool Scrim = false;
    std::shared_ptr<Engine::RenderTexture> EdgeStrip;
    /// The edge strip averaged down to a few texels: the band's softest blur.
    std::shared_ptr<Engine::RenderTexture> SideBlurSoft;
    std::shared_ptr<Engine::Material> StripCopy;
    /// The band, and over it the veil, in one draw.
    StageQuad Band;
    StageQuad ScrimQuad;
    std::shared_ptr<Engine::Texture> ScrimTexture;
    std::unique_ptr<Player::AmbientGlow> Glow;
    /// The picture and its band side by side, in metres across the stage, as last laid out.
    Engine::Vec2 CompositionMin{0};
    Engine::Vec2 CompositionMax{0};
};

} // namespace ViviruZI::AiConversation
