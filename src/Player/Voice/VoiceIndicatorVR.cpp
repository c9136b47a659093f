/*
 * Shows the state of voice control on a panel in the world that follows the head: a microphone
 * with loudness rings, a tooltip for what was heard, pills for the commands, and a notice when
 * voice is off. The setters change texts, colours and targets at once and start timers; the
 * movement comes from UpdateFollow, which must be called each frame with the time passed. Once
 * ShowVoiceOff has set its flag, SetListening can no longer show an open microphone. After Dispose
 * the element references are null, which the setters and TickAnimations test for.
 */
#include "Player/Voice/VoiceIndicatorVR.h"

#include "Core/Text/Strings.h"
#include "Engine/Math/Scalars.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Paint/Painter.h"
#include "Toolkit/Panels/PanelSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ViviruZI::Player {
namespace {

using Toolkit::Label;

// Progress per second, so the tooltip's pop lasts 0.5 s.
constexpr float PopRate = 2;
constexpr float LoudnessRate = 10;
constexpr float PillFadeSeconds = 0.2f;
constexpr float PillStagger = 0.06f;
constexpr float PillEnterSeconds = 0.22f;
constexpr float PillDrop = 16;
constexpr Engine::Vec2 ArrowSize{20, 14};

// The share of the remaining way to go in this frame, so that the easing does not depend on the
// frame rate. With a half-life of 0.1 s, a frame of 0.1 s covers 0.5 of the way and one of 0.2 s
// covers 0.75.
float Blend(float halfLife, float deltaTime)
{
    return std::clamp(1 - std::exp(-std::numbers::ln2_v<float> / halfLife * deltaTime), 0.0f, 1.0f);
}

} // namespace

// The tree must be built before SetListening sets the microphone's glyph. The zero step at the end
// starts a fresh follower and places the panel.
VoiceIndicatorVR::VoiceIndicatorVR()
    : _document("VoiceIndicatorVR", Toolkit::PanelSettings::World(PixelsPerUnit, Engine::Vec2(PanelW, PanelH)),
                SortingOrder)
{
    _document.SetReceivesInput(false);
    _document.AddStyleSheet("voice-indicator");
    BuildUI();
    SetListening(false);
    HideTooltip();
    UpdateFollow(0);
}

void VoiceIndicatorVR::BuildUI()
{
    _root = _document.Root()->Add().WithClass("voice-root").Unpickable();
    _root->Style().SetSize(PanelW, PanelH);

    _tooltipRoot = _root->Add().WithClass("voice-tooltip-root").Unpickable();
    // Hidden by opacity and not taken out of the layout, so the microphone does not jump when a
    // tooltip appears.
    _tooltipRoot->Style().SetAlignItems(Toolkit::Align::Center).SetMarginBottom(-48).SetOpacity(0);
    _tooltip = _tooltipRoot->Add().WithClass("voice-tooltip").Unpickable();
    _tooltipLabel = _tooltip->Add<Label>().WithClass("voice-tooltip__label").Unpickable();
    _tooltipLabel->SetRichText(true);
    _arrow = _tooltipRoot->Add().WithClass("voice-tooltip__arrow").Unpickable();
    _arrow->Style().SetSize(ArrowSize.x, ArrowSize.y);
    // A triangle with a rounded tip. The colour is read when the arrow is painted, so ShowTooltip
    // has to ask for a repaint after changing it.
    _arrow->AddDrawing([this](Toolkit::Painter& painter) {
        painter.BeginPath()
            .MoveTo({0, 0})
            .LineTo({ArrowSize.x, 0})
            .ArcTo({ArrowSize.x / 2, ArrowSize.y}, {0, 0}, 2)
            .LineTo({0, 0})
            .ClosePath()
            .Fill(_arrowColor);
    });

    _micArea = _root->Add().WithClass("voice-mic-area").Unpickable();
    // RingAlpha and RingMaxScale are read with the same index, so they need an entry for each ring
    // in RingBase. The puck is added after the rings and so lies over them.
    for (size_t i = 0; i < RingBase.size(); ++i) {
        auto ring = _micArea->Add().WithClass("voice-ring").Unpickable();
        ring->Style()
            .SetSize(RingBase[i], RingBase[i])
            .SetBorderRadius(RingBase[i] / 2)
            .SetBackgroundColor({1, 1, 1, RingAlpha[i]})
            .SetOpacity(0);
        _rings.push_back(ring);
    }
    auto puck = _micArea->Add().WithClass("voice-puck").Unpickable();
    _micLabel = puck->Add<Label>(GlyphMicSlash).WithClass("voice-mic").Unpickable();

    _pillRow = _root->Add().WithClass("voice-pill-row").Unpickable();
    _pillRow->SetDisplayed(false);

    _notice = _root->Add().WithClass("voice-notice").Unpickable();
    _noticeLabel = _notice->Add<Label>().WithClass("voice-notice__label").Unpickable();
    _notice->SetDisplayed(false);
}

// Voice being off overrules the request. Until the panel has been placed, a call goes through even
// without a change, so that the first glyph gets set.
void VoiceIndicatorVR::SetListening(bool canSpeak)
{
    canSpeak = canSpeak && !_isVoiceOff;
    if (canSpeak == _canSpeak && _hasBeenPlaced)
        return;
    _canSpeak = canSpeak;
    if (!_micLabel)
        return;
    _micLabel->SetText(canSpeak ? GlyphMic : GlyphMicSlash);
    _micLabel->Style().SetColor(_isVoiceOff ? ErrorColor : Engine::Color{1, 1, 1, canSpeak ? 1.0f : 0.55f});
}

void VoiceIndicatorVR::ShowVoiceOff(const std::string& notice)
{
    _isVoiceOff = true;
    SetListening(false);
    // Needed because SetListening returns early, without touching the colour, if the microphone
    // was already shown as closed.
    if (_micLabel)
        _micLabel->Style().SetColor(ErrorColor);
    HideTooltip();
    SetCommandPills(std::nullopt);
    if (!_notice)
        return;
    _noticeLabel->SetText(notice);
    _notice->SetDisplayed(true);
}

// Sets only the target, which TickAnimations eases towards. While the trainee cannot speak it is
// 0.
void VoiceIndicatorVR::SetLoudness(float loudness01)
{
    _targetLoudness = _canSpeak ? Engine::Clamp01(loudness01) : 0;
}

// Replaces a tooltip that is still up, and starts both its pop and its hold time again.
void VoiceIndicatorVR::ShowTooltip(const std::string& text, bool error)
{
    if (!_tooltip)
        return;
    _tooltipLabel->SetText(text);
    _tooltip->SetClass("voice-tooltip--recognized", !error);
    _tooltip->SetClass("voice-tooltip--error", error);
    _arrowColor = error ? ErrorColor : RecognizedColor;
    _arrow->Repaint();
    _tooltipRoot->Style().SetOpacity(1);
    _tooltipShown = true;
    _tooltipIsError = error;
    _tooltipPopT = 0;
    _tooltipHideTimer = TooltipHold;
}

// Leaves the text in the label, so TooltipText still returns the last one.
void VoiceIndicatorVR::HideTooltip()
{
    _tooltipShown = false;
    if (_tooltipRoot)
        _tooltipRoot->Style().SetOpacity(0);
}

void VoiceIndicatorVR::SetCommandPills(const std::optional<std::vector<std::string>>& labels)
{
    if (!_pillRow)
        return;
    // Pills that are up fade out first and are removed by TickAnimations. A repeated call does not
    // start the fade again.
    if (!labels || labels->empty()) {
        if (_pills.empty())
            _pillRow->SetDisplayed(false);
        else if (!_pillsFadingOut) {
            _pillsFadingOut = true;
            _pillFadeT = 0;
        }
        return;
    }
    // New pills may arrive in the middle of a fade, which would otherwise go on and remove them.
    _pillsFadingOut = false;
    _pillRow->Style().SetOpacity(1);
    RemovePills();
    for (const auto& text : *labels) {
        if (IsBlank(text))
            continue;
        auto pill = _pillRow->Add().WithClass("voice-pill").Unpickable();
        pill->Style().SetOpacity(0);
        pill->Add<Label>(text).WithClass("voice-pill__label").Unpickable();
        _pills.push_back(pill);
    }
    // If each of the labels was blank there are no pills, and the row stays hidden.
    _pillRow->SetDisplayed(!_pills.empty());
    _pillAnimT = 0;
}

void VoiceIndicatorVR::UpdateFollow(float deltaTime)
{
    TickAnimations(deltaTime);
    // A step of zero or less puts a new follower in place of the old one, so the panel is placed
    // afresh instead of moving on from where it was.
    if (deltaTime <= 0)
        _follower = HeadFollower(PitchDownDeg);
    _follower.Move(GetNode(), deltaTime);
    _hasBeenPlaced = true;
}

void VoiceIndicatorVR::TickAnimations(float deltaTime)
{
    if (!_root)
        return;
    deltaTime = std::max(deltaTime, 0.0f);
    _micScale += ((_canSpeak ? ListeningScale : IdleScale) - _micScale) * Blend(MicScaleHalfLife, deltaTime);
    _micArea->Style().SetScale(_micScale);

    // At 50 frames a second this covers 0.2 of the gap per frame; a frame of 0.1 s or longer
    // covers all of it. The clamp keeps a long frame from going past the target.
    _loudness += (_targetLoudness - _loudness) * std::clamp(LoudnessRate * deltaTime, 0.0f, 1.0f);
    // Loudness drives both size and opacity, so the rings vanish in silence.
    for (size_t i = 0; i < _rings.size(); ++i)
        _rings[i]->Style().SetScale(1 + _loudness * RingMaxScale[i]).SetOpacity(_canSpeak ? _loudness : 0);

    if (_tooltipShown) {
        if (_tooltipPopT < 1) {
            _tooltipPopT = std::min(1.0f, _tooltipPopT + PopRate * deltaTime);
            _tooltipRoot->Style().SetScale(SpringPop(_tooltipPopT));
        }
        // The hold time runs from the moment the tooltip is shown and includes the pop.
        _tooltipHideTimer -= deltaTime;
        if (_tooltipHideTimer <= 0)
            HideTooltip();
    }

    if (_pillsFadingOut) {
        _pillFadeT += deltaTime;
        const float faded = std::clamp(_pillFadeT / PillFadeSeconds, 0.0f, 1.0f);
        _pillRow->Style().SetOpacity(1 - faded);
        if (faded >= 1) {
            _pillsFadingOut = false;
            RemovePills();
            _pillRow->SetDisplayed(false);
            // The emptied row gets its opacity back, ready for the next pills.
            _pillRow->Style().SetOpacity(1);
        }
    } else if (!_pills.empty()) {
        _pillAnimT += deltaTime;
        // Each pill starts 0.06 s after the one before it and takes 0.22 s: the second runs from
        // 0.06 s to 0.28 s.
        for (size_t i = 0; i < _pills.size(); ++i) {
            const float d =
                std::clamp((_pillAnimT - PillStagger * static_cast<float>(i)) / PillEnterSeconds, 0.0f, 1.0f);
            // OutBack goes from 0 to 1, so the pill moves from 16 above its place down to it. The
            // limit of 1 cuts off the overshoot, which would carry it below.
            _pills[i]->Style().SetOpacity(d).SetTranslate(0, PillDrop * std::min(1.0f, OutBack(d)) - PillDrop);
        }
    }
}

void VoiceIndicatorVR::RemovePills()
{
    for (const auto& pill : _pills)
        pill->Destroy();
    _pills.clear();
}

// The references are cleared along with the document, so that later calls find null and not an
// element that is gone.
void VoiceIndicatorVR::Dispose()
{
    _document.Dispose();
    _root = nullptr;
    _micArea = nullptr;
    _micLabel = nullptr;
    _rings.clear();
    _tooltipRoot = nullptr;
    _tooltip = nullptr;
    _tooltipLabel = nullptr;
    _arrow = nullptr;
    _pillRow = nullptr;
    _pills.clear();
    _notice = nullptr;
    _noticeLabel = nullptr;
}

std::string VoiceIndicatorVR::TooltipText() const
{
    return _tooltipLabel ? _tooltipLabel->Text() : std::string();
}

std::string VoiceIndicatorVR::NoticeText() const
{
    return _notice && _notice->IsDisplayed() ? _noticeLabel->Text() : std::string();
}

// Pills that are fading out are still listed, since the row stays displayed until the fade ends.
std::vector<std::string> VoiceIndicatorVR::PillLabels() const
{
    std::vector<std::string> labels;
    if (!_pillRow || !_pillRow->IsDisplayed())
        return labels;
    for (const auto& pill : _pills)
        if (const auto label = pill->Find<Label>("Label"))
            labels.push_back(label->Text());
    return labels;
}

// Worked out from the eased loudness, not read from the element. An index without a ring throws.
float VoiceIndicatorVR::RingScale(size_t ring) const
{
    return 1 + _loudness * RingMaxScale.at(ring);
}

float VoiceIndicatorVR::RingOpacity(size_t ring) const
{
    return _rings.empty() ? 0 : _rings.at(ring)->Resolved().Opacity;
}

// A damped swing around 1: it starts at 0.7, peaks at about 1.05 near t = 0.29 and has all but
// settled at t = 1.
float VoiceIndicatorVR::SpringPop(float t)
{
    return 1 - 0.3f * std::exp(-6 * t) * std::cos(11 * t);
}

// Runs from 0 at t = 0 to 1 at t = 1 and overshoots to about 1.1 near t = 0.58.
float VoiceIndicatorVR::OutBack(float t)
{
    const float u = t - 1;
    return 1 + 2.70158f * u * u * u + 1.70158f * u * u;
}

} // namespace ViviruZI::Player
