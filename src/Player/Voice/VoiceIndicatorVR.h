#pragma once

#include "Engine/Math/Color.h"
#include "Player/Overlays/Captions/HeadFollower.h"
#include "Player/Overlays/OverlayDocument.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Toolkit {
class Label;
}

namespace ViviruZI::Player {

/// The small panel that trails the head while voice control is on: a microphone that shows whether we listen, rings
/// that swell with the speaker's loudness, pills naming the commands that can be said, and a tooltip over the
/// microphone with what was understood or an error.
class VoiceIndicatorVR {
public:
    static constexpr float PitchDownDeg = 18;
    static constexpr float MicScaleHalfLife = 0.13f;
    static constexpr float PixelsPerUnit = 700;
    static constexpr float PanelW = 640;
    static constexpr float PanelH = 440;
    static constexpr const char* GlyphMic = "\uf130";
    static constexpr const char* GlyphMicSlash = "\uf131";
    static constexpr float TooltipHold = 2;
    static constexpr int SortingOrder = 145;
    static constexpr std::array<float, 3> RingBase{78, 78, 78};
    static constexpr std::array<float, 3> RingMaxScale{0.9f, 1.5f, 2.2f};
    static constexpr std::array<float, 3> RingAlpha{0.22f, 0.14f, 0.08f};
    static constexpr Engine::Color RecognizedColor{0.0784f, 0.0784f, 0.0863f, 1};
    static constexpr Engine::Color ErrorColor{0.909f, 0.776f, 0.039f, 1};
    static constexpr float ListeningScale = 0.85f;
    static constexpr float IdleScale = 0.51f;

    VoiceIndicatorVR();
    VoiceIndicatorVR(const VoiceIndicatorVR&) = delete;
    VoiceIndicatorVR& operator=(const VoiceIndicatorVR&) = delete;
    ~VoiceIndicatorVR() { Dispose(); }

    void SetListening(bool canSpeak);
    /// From 0 to 1; nothing shows while not listening.
    void SetLoudness(float loudness01);
    /// Hides the pills when there are none.
    void SetCommandPills(const std::optional<std::vector<std::string>>& labels);
    void ShowRecognized(const std::string& text) { ShowTooltip(text, false); }
    void ShowError(const std::string& text) { ShowTooltip(text, true); }
    void HideTooltip();
    /// Voice control cannot work for the rest of the run: the microphone turns amber and struck through, and the
    /// notice says so until the run ends.
    void ShowVoiceOff(const std::string& notice);

    /// Once a frame: the animations, and the trailing of the head.
    void UpdateFollow(float deltaTime);
    void Dispose();

    Engine::Node* GetNode() const { return _document.GetNode(); }
    /// What the indicator shows, which is drawn into its panel: the tests read it here.
    bool IsListening() const { return _canSpeak; }
    bool IsTooltipShown() const { return _tooltipShown; }
    bool IsTooltipError() const { return _tooltipIsError; }
    bool IsVoiceOff() const { return _isVoiceOff; }
    std::string TooltipText() const;
    std::string NoticeText() const;
    std::vector<std::string> PillLabels() const;
    float RingScale(size_t ring) const;
    float RingOpacity(size_t ring) const;

    static float SpringPop(float t);
    static float OutBack(float t);

private:
    void BuildUI();
    void ShowTooltip(const std::string& text, bool error);
    void TickAnimations(float deltaTime);
    void RemovePills();

    OverlayDocument _document;
    HeadFollower _follower{PitchDownDeg};
    Toolkit::Ref<> _root;
    Toolkit::Ref<> _micArea;
    Toolkit::Ref<Toolkit::Label> _micLabel;
    std::vector<Toolkit::Ref<>> _rings;
    Toolkit::Ref<> _tooltipRoot;
    Toolkit::Ref<> _tooltip;
    Toolkit::Ref<Toolkit::Label> _tooltipLabel;
    Toolkit::Ref<> _arrow;
    Engine::Color _arrowColor = RecognizedColor;
    Toolkit::Ref<> _notice;
    Toolkit::Ref<Toolkit::Label> _noticeLabel;
    bool _isVoiceOff = false;
    Toolkit::Ref<> _pillRow;
    std::vector<Toolkit::Ref<>> _pills;
    float _pillAnimT = 0;
    bool _pillsFadingOut = false;
    float _pillFadeT = 0;
    bool _hasBeenPlaced = false;
    bool _canSpeak = false;
    float _micScale = IdleScale;
    float _loudness = 0;
    float _targetLoudness = 0;
    bool _tooltipShown = false;
    bool _tooltipIsError = false;
    float _tooltipPopT = 1;
    float _tooltipHideTimer = 0;
};

} // namespace ViviruZI::Player
