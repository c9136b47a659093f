#pragma once

#include "Engine/Scene/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::XR {

class RayInteractor;
class RayLine;

/// A ray that stops leaves the user helpless, so this watches them all. It first cancels what a stopped ray was doing,
/// then switches it off and on, and at last only reports it.
class VRInteractorWatchdog : public Engine::Component {
public:
    static constexpr float StuckSeconds = 1.5f;

private:
    struct Entry {
        Engine::Handle<RayInteractor> Interactor;
        Engine::Handle<RayLine> Line;
        std::string Label;
        /// Empty while the ray is healthy.
        std::optional<float> StuckSince{};
        float StageTime = 0;
        /// The recovery steps taken for the present fault.
        int Stage = 0;
    };

    void LateUpdate() override;
    void OnApplicationPause(bool paused) override { OnApplicationFocus(!paused); }
    void OnApplicationFocus(bool focused) override;
    void FindRays();
    /// Why the ray has stopped; nothing when it works or is meant to be off.
    static std::optional<std::string> Diagnose(const Entry& entry, bool controllerHeld);
    void Escalate(Entry& entry, const std::string& reason);
    static void Recover(Entry& entry);
    std::string StateLine(const Entry& entry) const;

    std::vector<Entry> _entries;
    std::optional<float> _lastWakeTime;
};

} // namespace ViviruZI::XR
