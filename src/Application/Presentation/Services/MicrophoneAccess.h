#pragma once

#include "Core/Async/Task.h"

namespace ViviruZI::Application {

enum class MicrophoneState {
    Granted,
    CanAsk,
    /// The user has blocked it, and only the system's settings can grant it.
    TurnedOff
};

/// The permission to record sound.
namespace MicrophoneAccess {

MicrophoneState State();

/// Whether it is granted once the user has answered, or after a minute without an answer.
Task<bool> RequestAsync();

void OpenSettings();

} // namespace MicrophoneAccess
} // namespace ViviruZI::Application
