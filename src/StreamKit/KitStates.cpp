/*
 * Gives the text name of each of the kit's states, through one overload per enum. The names are
 * views of string literals, so they stay valid for the program's whole life and need no
 * allocation. The switches have no `default`, which lets a compiler warn when an enumerator is
 * added without a name. The `return` after each switch covers a number cast to the enum that
 * matches no enumerator.
 */
#include "StreamKit/KitStates.h"

namespace ViviruZI::StreamKit {

std::string_view NameOf(SessionState state)
{
    switch (state) {
    case SessionState::Error: return "Error";
    case SessionState::Idle: return "Idle";
    case SessionState::Connecting: return "Connecting";
    case SessionState::Connected: return "Connected";
    case SessionState::Disconnecting: return "Disconnecting";
    }
    // Reached by a value such as `static_cast<SessionState>(7)`; without this line the function
    // would run off its end, which is undefined behaviour.
    return "Unknown";
}

std::string_view NameOf(CaptureState state)
{
    switch (state) {
    case CaptureState::Error: return "Error";
    case CaptureState::Idle: return "Idle";
    case CaptureState::Starting: return "Starting";
    case CaptureState::Capturing: return "Capturing";
    case CaptureState::Stopping: return "Stopping";
    }
    return "Unknown";
}

std::string_view NameOf(RecoveryState state)
{
    switch (state) {
    case RecoveryState::Failed: return "Failed";
    case RecoveryState::Started: return "Started";
    case RecoveryState::Succeeded: return "Succeeded";
    }
    return "Unknown";
}

std::string_view NameOf(PipelineLifecycle state)
{
    switch (state) {
    case PipelineLifecycle::Uninitialized: return "Uninitialized";
    case PipelineLifecycle::Initializing: return "Initializing";
    case PipelineLifecycle::Ready: return "Ready";
    case PipelineLifecycle::Streaming: return "Streaming";
    case PipelineLifecycle::Stopping: return "Stopping";
    case PipelineLifecycle::TearingDown: return "TearingDown";
    case PipelineLifecycle::Failed: return "Failed";
    }
    return "Unknown";
}

std::string_view NameOf(CameraView view)
{
    switch (view) {
    case CameraView::FirstPerson: return "FirstPerson";
    case CameraView::ThirdPerson: return "ThirdPerson";
    case CameraView::Selfie: return "Selfie";
    case CameraView::ObjectAttached: return "ObjectAttached";
    }
    return "Unknown";
}

} // namespace ViviruZI::StreamKit
