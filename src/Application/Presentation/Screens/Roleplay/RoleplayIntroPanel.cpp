/*
 * Builds the introduction card and stands it before the trainee, as a full-screen document or as a
 * panel in the world. The panel assembles its elements once, leaving out the facts that are blank,
 * and only raises `Started` and `Closed` on a click; what follows is up to the subscribers. Later
 * changes go through the busy state and the notice, which share the start button, so each of them
 * resets part of what the other did to it. The introduction owns both panel and document, and in a
 * headset `Place` may run again at any time to bring the card back in front of the camera.
 */
#include "Application/Presentation/Screens/Roleplay/RoleplayIntroPanel.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayScrim.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Services/IHapticService.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Scene/Node.h"
#include "Localization/L.h"
#include "Player/Overlays/OverlayDocument.h"
#include "Toolkit/Events/Events.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/RichTextHelper.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Feedback/XRHapticService.h"

namespace ViviruZI::Application {

using namespace Toolkit;

namespace {

// A missing text and one of nothing but whitespace count alike, so a caller may dereference the
// optional once this has returned false.
bool IsBlank(const std::optional<std::string>& text)
{
    return !text || Trim(*text).empty();
}

// Returns the item rather than its label, so that the caller can add a class to the whole entry.
Ref<> MetaItem(const Ref<>& row, const char* glyph, const std::string& text)
{
    auto item = row->Add<Element>().WithClass("roleplay-intro__meta-item");
    item->Add<Label>(glyph).WithClass("roleplay-intro__meta-icon").Unpickable();
    item->Add<Label>(text).WithClass("roleplay-intro__meta-label").Unpickable();
    return item;
}

} // namespace

RoleplayIntroPanel::RoleplayIntroPanel(const Data& data, std::shared_ptr<IHapticService> haptics)
    : _root(Make<Element>()), _haptics(std::move(haptics))
{
    // Stays null when the service is of another kind, and the hover handlers then do nothing;
    // clicks use the plain service.
    _xrHaptics = std::dynamic_pointer_cast<XR::XRHapticService>(_haptics);
    _root->AddClass("roleplay-intro");
    if (auto sheet = StyleSheet::Find("styles/roleplay-intro.css"))
        _root->AddStyleSheet(std::move(sheet));
    else
        Log::Warning(Logs::Roleplay, "roleplay-intro.uss is not in Resources — the introduction is unstyled");
    // The close button borrows the player's overlay classes, so their sheet is needed only when
    // that button is built.
    if (data.ShowClose)
        if (auto sheet = StyleSheet::Find("styles/player/player-overlay.css"))
            _root->AddStyleSheet(std::move(sheet));

    auto card = _root->Add<Element>().WithClass("roleplay-intro__card");
    card->Add<Label>(data.Title.value_or("")).WithClass("roleplay-intro__title");
    if (!IsBlank(data.Persona))
        card->Add<Label>(*data.Persona).WithClass("roleplay-intro__persona");
    BuildMeta(card, data);
    if (!IsBlank(data.Briefing))
        card->Add<Label>(UI::RichTextHelper::Paragraph(*data.Briefing)).WithClass("roleplay-intro__briefing");

    _startBtn = card->Add<Button>().WithClass("roleplay-intro__start-btn");
    _startBtn->SetName("roleplay-start");
    _startLabel = _startBtn->Add<Label>(L::RoleplayIntro_Button_StartConversation())
                      .WithClass("roleplay-intro__start-label")
                      .Unpickable();
    // The handlers capture a bare `this`, so the panel must stay at its address for as long as its
    // elements can raise events.
    _startBtn->OnClick([this] {
        if (_haptics)
            _haptics->PlayLight();
        Started.Raise();
    });
    AddHover(_startBtn);

    _notice = card->Add<Element>().WithClass("roleplay-intro__notice");
    _notice->Style().SetBackgroundColor(UI::BrandColors::Secondary).SetDisplay(Display::None);
    _noticeLabel = _notice->Add<Label>().WithClass("roleplay-intro__notice-label");
    // The text colour is derived from the background set above; change both together to keep the
    // label readable.
    _noticeLabel->Style().SetColor(UI::BrandColors::TextOn(UI::BrandColors::Secondary));

    if (data.ShowClose)
        BuildCloseButton();
}

Ref<> RoleplayIntroPanel::Root() const
{
    return _root;
}

void RoleplayIntroPanel::BuildMeta(const Ref<>& card, const Data& data)
{
    auto row = card->Add<Element>().WithClass("roleplay-intro__meta");
    if (!IsBlank(data.Language))
        MetaItem(row, Icons::Language, *data.Language);
    if (!IsBlank(data.Duration))
        MetaItem(row, Icons::Clock, *data.Duration);
    // The microphone entry is added whatever the data holds, so the row is never empty and the
    // `--last` class is right even with language and duration both blank.
    MetaItem(row, Icons::Microphone, L::ScenarioDetails_Label_MicrophoneRequired())
        ->AddClass("roleplay-intro__meta-item--last");
}

void RoleplayIntroPanel::BuildCloseButton()
{
    auto overlay = _root->Add<Element>().WithClass("player-overlay player-overlay--top").Unpickable();
    auto bar = overlay->Add<Element>().WithClass("player-overlay__bar").Unpickable();
    auto button = bar->Add<Button>().WithClass("player-overlay__button");
    button->SetName("roleplay-intro-close");
    button->Add<Label>(Icons::Close).WithClass("player-fa-icon player-overlay__button-icon").Unpickable();
    button->OnClick([this] {
        if (_haptics)
            _haptics->PlayLight();
        Closed.Raise();
    });
    AddHover(button);
}

void RoleplayIntroPanel::AddHover(const Ref<>& element)
{
    element->On<PointerEnterEvent>([this](PointerEnterEvent&) {
        if (_xrHaptics)
            _xrHaptics->PlayHover();
    });
}

// Going busy first clears the notice, which also brings back a start button that a final failure
// had hidden; the button is then disabled and dimmed. Going idle leaves a notice standing.
void RoleplayIntroPanel::SetBusy(bool busy)
{
    if (busy)
        ClearNotice();
    if (!_startBtn)
        return;
    _startBtn->SetEnabled(!busy);
    _startBtn->Style().SetOpacity(busy ? 0.5f : 1);
}

void RoleplayIntroPanel::ClearNotice()
{
    _notice->Style().SetDisplay(Display::None);
    _noticeLabel->SetText("");
    _startBtn->Style().SetDisplay(Display::Flex);
}

// A notice also ends the busy look, as it enables the button and restores its opacity. With
// `canRetry` the button stays under a notice set off by a margin of 12; without it the button is
// hidden and the margin is 0. An empty message takes the early return, so a busy button stays
// disabled then.
void RoleplayIntroPanel::SetNotice(const std::string& message, bool canRetry)
{
    if (!_notice || !_noticeLabel)
        return;
    if (message.empty()) {
        ClearNotice();
        return;
    }
    _noticeLabel->SetText(message);
    _notice->Style().SetDisplay(Display::Flex).SetMarginTop(canRetry ? 12 : 0);
    _startBtn->Style().SetDisplay(canRetry ? Display::Flex : Display::None).SetOpacity(1);
    _startBtn->SetEnabled(true);
}

// The panel is declared before the document, so it is built first and destroyed after the document
// that hosts its root.
RoleplayIntroduction::RoleplayIntroduction(const RoleplayIntroPanel::Data& data,
                                           std::shared_ptr<IHapticService> haptics, bool inHeadset, bool passthrough)
    : _panel(data, std::move(haptics))
{
    using Player::OverlayDocument;
    if (!inHeadset) {
        _document = std::make_unique<OverlayDocument>("[Anam] Introduction", OverlayDocument::FlatSettings(), 200);
        _document->Root()->Add(_panel.Root()).WithStyle("position: absolute; inset: 0");
        return;
    }
    // 960 by 540 pixels at 250 per unit make 3.84 by 2.16 units, which the scale of 0.35 brings to
    // about 1.34 by 0.76.
    _document = std::make_unique<OverlayDocument>(
        "[Anam] Introduction",
        PanelSettings::World(IntroPixelsPerUnit, Vec2(RoleplayIntroPanel::CssWidth, RoleplayIntroPanel::CssHeight)),
        200);
    _document->GetNode()->SetLocalScale(IntroScale);
    _panel.Root()->AddClass("roleplay-intro--vr");
    _document->Root()->Style().SetSize(RoleplayIntroPanel::CssWidth, RoleplayIntroPanel::CssHeight);
    _document->Root()->Add(_panel.Root()).WithStyle("position: absolute; inset: 0");
    XR::VRCursor::Attach(_document->Root());
    Place();
    // The backdrop is measured by the card, 860 by 460, not by the larger panel around it.
    if (passthrough) {
        auto backdrop = RoleplayScrim::Attach(_document->GetNode(), RoleplayIntroPanel::CardCssWidth,
                                              RoleplayIntroPanel::CardCssHeight, IntroPixelsPerUnit);
        _scrimTexture = std::move(backdrop.Texture);
        _scrimMaterial = std::move(backdrop.Material);
    }
}

RoleplayIntroduction::~RoleplayIntroduction() = default;

RoleplayIntroPanel& RoleplayIntroduction::Panel()
{
    return _panel;
}

void RoleplayIntroduction::Place()
{
    auto* node = _document ? _document->GetNode() : nullptr;
    if (!node)
        return;
    const auto* camera = Engine::Camera::Main();
    Engine::Vec3 direction = camera ? camera->GetNode().Forward() : Engine::Axis::Forward;
    // Without its vertical part the direction keeps the card upright and level, however far the
    // trainee looks up or down.
    direction.y = 0;
    // Looking almost straight up or down leaves next to nothing to normalise: below a squared
    // length of 0.001, about two degrees from the vertical, a fixed direction is used instead.
    if (glm::dot(direction, direction) < 0.001f)
        direction = Engine::Axis::Forward;
    direction = Engine::Normalized(direction);
    const Engine::Vec3 origin = camera ? camera->GetNode().Position() : Engine::Vec3(0, 1.5f, 0);
    // With a camera at height 1.6 the card stands 1.1 units ahead at that same height; without one
    // it stands at the origin, 1.5 up.
    node->SetPosition(camera ? origin + direction * IntroDistance : Engine::Vec3(0, origin.y, 0));
    node->SetRotation(Engine::LookRotation(direction, Engine::Axis::Up));
}

} // namespace ViviruZI::Application
