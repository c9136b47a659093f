#pragma once

#include "Engine/Math/Scalars.h"

namespace ViviruZI::Player {

/// While an element's video plays with sound, the scene's own sound sinks to this share of its level...
inline constexpr float DuckedFactor = 0.1f;

/// ...and it takes this long to get there or back.
inline constexpr float DuckFadeSeconds = 0.75f;

/// The gain of a scene's video: the viewer's volume, which applies at once, and ducking, which fades.
class SceneVolume {
public:
    float Gain() const { return Engine::Lerp(_fadeStart, _base * (_ducked ? DuckedFactor : 1), _faded); }

    void SetBase(float volume)
    {
        _base = volume;
        _faded = 1;
    }

    void SetDucked(bool ducked)
    {
        if (ducked == _ducked)
            return;
        _fadeStart = Gain();
        _ducked = ducked;
        _faded = 0;
    }

    void Advance(float seconds) { _faded = Engine::Clamp01(_faded + seconds / DuckFadeSeconds); }

private:
    float _base = 1;
    float _fadeStart = 1;
    float _faded = 1;
    bool _ducked = false;
};

} // namespace ViviruZI::Player
