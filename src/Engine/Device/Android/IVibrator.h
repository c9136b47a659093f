#pragma once

namespace ViviruZI::Engine {

enum class HapticPattern { Selection, MediumImpact, RigidImpact, Success, Warning, Failure };

/// The haptics of a phone or a tablet.
class IVibrator {
public:
    virtual ~IVibrator() = default;

    virtual void Play(HapticPattern pattern) = 0;
};

} // namespace ViviruZI::Engine
