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

/// Whether there is a microphone at all: a desktop may have none, and then there is nothing to grant.
bool IsPresent();

/// Whether it is granted once the user has answered, or after a minute without an answer. Without a microphone the user
/// is not asked.
Task<bool> RequestAsync();

void OpenSettings();

} // namespace MicrophoneAccess
} // namespace ViviruZI::Application
