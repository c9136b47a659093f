#pragma once

#include "Core/Event.h"
#include "Toolkit/Toolkit.h"

#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::inline Data {
class IHapticService;
}
namespace ViviruZI::XR {
class XRHapticService;
}
namespace ViviruZI::Player {
class OverlayDocument;
}
namespace ViviruZI::Engine {
class Material;
class Texture;
} // namespace ViviruZI::Engine

namespace ViviruZI::Application {

/// The card before a role-play: title, persona, language, duration and microphone facts, the briefing, a start
/// button and a notice line for a wait for a free slot or a failure; on phones and tablets its own close button.
class RoleplayIntroPanel {
public:
    struct Data {
        std::optional<std::string> Title;
        std::optional<std::string> Persona;
        std::optional<std::string> Language;
        std::optional<std::string> Duration;
        std::optional<std::string> Briefing;
        /// Set on devices other than a headset.
        bool ShowClose = false;
    };

    /// The panel the card is hosted in, and the card itself.
    static constexpr float CssWidth = 960;
    static constexpr float CssHeight = 540;
    static constexpr float CardCssWidth = 860;
    static constexpr float CardCssHeight = 460;

    RoleplayIntroPanel(const Data& data, std::shared_ptr<IHapticService> haptics);

    Toolkit::Ref<> Root() const;
    Event<> Started;
    Event<> Closed;

    void SetBusy(bool busy);
    /// An empty message clears the notice.
    void SetNotice(const std::string& message, bool canRetry);
    void ClearNotice();

    /// The start button, for tests.
    Toolkit::Ref<Toolkit::Button> StartButton() const { return _startBtn; }
    Toolkit::Ref<> NoticeBox() const { return _notice; }

private:
    void BuildMeta(const Toolkit::Ref<>& card, const Data& data);
    void BuildCloseButton();
    void AddHover(const Toolkit::Ref<>& element);

    Toolkit::Owned<> _root;
    Toolkit::Ref<Toolkit::Button> _startBtn;
    Toolkit::Ref<Toolkit::Label> _startLabel;
    Toolkit::Ref<> _notice;
    Toolkit::Ref<Toolkit::Label> _noticeLabel;
    std::shared_ptr<IHapticService> _haptics;
    std::shared_ptr<XR::XRHapticService> _xrHaptics;
};

/// The card's document, full screen on phones and tablets and in front of the trainee in a headset, with its
/// backdrop when passthrough is on. Destroying it takes all of that away.
class RoleplayIntroduction {
public:
    static constexpr float IntroPixelsPerUnit = 250;
    static constexpr float IntroScale = 0.35f;
    static constexpr float IntroDistance = 1.1f;

    /// `inHeadset` hosts it in the world, `passthrough` adds the backdrop there.
    RoleplayIntroduction(const RoleplayIntroPanel::Data& data, std::shared_ptr<IHapticService> haptics, bool inHeadset,
                         bool passthrough);
    ~RoleplayIntroduction();

    RoleplayIntroPanel& Panel();
    /// Level at eye height in front of the camera; also after the view was recentred.
    void Place();

private:
    RoleplayIntroPanel _panel;
    std::unique_ptr<Player::OverlayDocument> _document;
    std::shared_ptr<Engine::Texture> _scrimTexture;
    std::shared_ptr<Engine::Material> _scrimMaterial;
};

} // namespace ViviruZI::Application
