#pragma once

#include "Engine/Math/Color.h"

#include <memory>

namespace ViviruZI::Player {

class SubtitleOverlay;
class TimerBar;

/// The timer bar and the subtitles, in their flat or their headset form.
class Captions {
public:
    Captions(bool isVR, Engine::Color primaryColor);
    ~Captions();

    SubtitleOverlay& Subtitles() { return *_subtitles; }

    void ShowTimer(float remaining, float total);
    void HideTimer();
    /// Flat subtitles move up for the open control bar.
    void SetMenuOpen(bool open);
    void Update(float deltaTime);

private:
    std::unique_ptr<TimerBar> _timerBar;
    std::unique_ptr<SubtitleOverlay> _subtitles;
};

} // namespace ViviruZI::Player
