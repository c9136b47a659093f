/*
 * Builds the flat or the headset pair of overlays once and passes calls on to them. Abilities that
 * one form alone has are reached by a dynamic cast, which yields null for the other form and turns
 * the call into nothing.
 */
#include "Player/Host/Captions.h"

#include "Player/Overlays/Captions/SubtitleOverlay2D.h"
#include "Player/Overlays/Captions/SubtitleOverlayVR.h"
#include "Player/Overlays/Captions/TimerBar2D.h"
#include "Player/Overlays/Captions/TimerBarVR.h"

namespace ViviruZI::Player {

Captions::Captions(bool isVR, Engine::Color primaryColor)
{
    if (isVR) {
        _timerBar = std::make_unique<TimerBarVR>(primaryColor);
        _subtitles = std::make_unique<SubtitleOverlayVR>(true);
    } else {
        _timerBar = std::make_unique<TimerBar2D>(primaryColor);
        _subtitles = std::make_unique<SubtitleOverlay2D>(true);
    }
}

// Defined here because the header only forward declares the overlay types, and unique_ptr needs
// them complete to delete them.
Captions::~Captions() = default;

void Captions::ShowTimer(float remaining, float total)
{
    // Without a positive total there is no fraction to show; 3 of 12 seconds gives 0.25.
    if (total <= 0)
        return;
    _timerBar->SetProgress(remaining / total);
    if (auto* flat = dynamic_cast<SubtitleOverlay2D*>(_subtitles.get()))
        flat->SetTimerVisible(true);
}

void Captions::HideTimer()
{
    _timerBar->Hide();
    if (auto* flat = dynamic_cast<SubtitleOverlay2D*>(_subtitles.get()))
        flat->SetTimerVisible(false);
}

void Captions::SetMenuOpen(bool open)
{
    if (auto* flat = dynamic_cast<SubtitleOverlay2D*>(_subtitles.get()))
        flat->SetMenuOpen(open);
}

void Captions::Update(float deltaTime)
{
    if (auto* bar = dynamic_cast<TimerBarVR*>(_timerBar.get()))
        bar->UpdateFollow(deltaTime);
    if (auto* subtitles = dynamic_cast<SubtitleOverlayVR*>(_subtitles.get()))
        subtitles->UpdateFollow(deltaTime);
}

} // namespace ViviruZI::Player
