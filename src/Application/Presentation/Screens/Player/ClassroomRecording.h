#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"

namespace ViviruZI::Platform {
class IRemoteSessionCoordinator;
}

namespace ViviruZI::Application {

/// Tells the classroom of each run's start, and of its end exactly once, whichever way it ends.
class ClassroomRecording {
public:
    /// How long a recording goes on while the score is shown.
    static constexpr auto ScoreRecordingCap = 10s;

    explicit ClassroomRecording(std::shared_ptr<Platform::IRemoteSessionCoordinator> classroom);
    ~ClassroomRecording();

    void Start(const std::string& draftId);
    void StopAfterScore();
    Task<> StopAsync();

private:
    std::shared_ptr<Platform::IRemoteSessionCoordinator> _classroom;
    Subscription _cap;
    bool _remoteScenarioOpen = false;
};

} // namespace ViviruZI::Application
