/*
 * Reports a run's start and end to the classroom. Start raises a flag, and StopAsync, called
 * directly or by the timer of StopAfterScore, lowers it and reports the end only if it was raised.
 */
#include "Application/Presentation/Screens/Player/ClassroomRecording.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/MainLoop.h"
#include "Platform/Services/IRemoteSessionCoordinator.h"

namespace ViviruZI::Application {

ClassroomRecording::ClassroomRecording(std::shared_ptr<Platform::IRemoteSessionCoordinator> classroom)
    : _classroom(std::move(classroom))
{
}

ClassroomRecording::~ClassroomRecording() = default;

void ClassroomRecording::Start(const std::string& draftId)
{
    _remoteScenarioOpen = true;
    _classroom->NotifyScenarioStartedAsync(draftId).Forget();
}

void ClassroomRecording::StopAfterScore()
{
    if (!_classroom->CurrentSessionId().empty())
        _cap = MainLoop::Current().After(ScoreRecordingCap, [this] { StopAsync().Forget(); });
}

Task<> ClassroomRecording::StopAsync()
{
    // Dropping the timer first keeps a pending stop from ending a later run.
    _cap = {};
    if (!std::exchange(_remoteScenarioOpen, false))
        return CompletedTask();
    return WhenSettled(_classroom->NotifyScenarioEndedAsync());
}

} // namespace ViviruZI::Application
