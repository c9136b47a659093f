/*
 * Plays two short clips that are loaded once, at construction. A missing clip is logged there, and
 * its sound then stays silent.
 */
#include "XR/Feedback/VRAudioFeedbackService.h"

#include "Core/Files/Assets.h"
#include "Core/Log.h"
#include "XR/Elapsed.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR {

namespace {

std::shared_ptr<const Engine::AudioClip> LoadClip(const std::string& name)
{
    auto clip = Engine::AudioClip::Load(AssetPath("SoundFX/" + name + ".wav"));
    if (!clip)
        Log::Warning(Logs::VRAudioFeedback, "{} not found in Resources/SoundFX/", name);
    return clip;
}

} // namespace

VRAudioFeedbackService::VRAudioFeedbackService()
    : _hoverClip(LoadClip("hover-airpods-sound")), _clickClip(LoadClip("click-sound"))
{
}

void VRAudioFeedbackService::PlayHover()
{
    // After a sound at 1.00 s, a hover at 1.05 is dropped and one at 1.08 plays. A dropped hover
    // leaves the time alone, so a quick sweep over many elements still sounds at intervals.
    if (!_hoverClip || !HasElapsed(HoverCooldownSeconds, _lastHoverTime))
        return;
    _lastHoverTime = Engine::Time::UnscaledTime();
    _source.PlayOneShot(_hoverClip, HoverVolume);
}

void VRAudioFeedbackService::PlayClick()
{
    if (_clickClip)
        _source.PlayOneShot(_clickClip);
}

} // namespace ViviruZI::XR
